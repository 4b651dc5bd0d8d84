// Engine::Reset returns the process to a fresh start: the engine's services and the game's own
// singletons, in an order where teardown hooks still find what they use.
#include <gmock/gmock.h>

#include <memory>

#include "core/GameManager.h"
#include "core/SaveData.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/input/Input.h"
#include "engine/io/File.h"
#include "engine/io/Prefs.h"
#include "engine/media/Audio.h"
#include "engine/media/AudioListener.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Application.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Intent.h"
#include "engine/platform/Random.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Share.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/time/GameHold.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UILayout.h"
#include "packages/mediation/MediationPackage.h"
#include "packages/mediation/MediationSdk.h"
#include "packages/mediation/SimulatedNetwork.h"
#include "remoteconfig/GameMetaLoader.h"
#include "support/EngineFixture.h"
#include "support/RunGallop.h"

using ::testing::IsSupersetOf;

namespace {

// Notes, when it is destroyed, whether the game's save record still existed.
class Witness : public Component {
public:
    // Shared by all instances and held by the class, so it can still be read after the reset has
    // destroyed the components that wrote to it. For the same reason it carries over between
    // tests, and a test that reads it has to clear it first.
    static inline std::vector<std::string> seen;
    static void Register(ClassBinder<Witness>&) {}
    // Gives each started Witness exactly one routine that never finishes, so the scheduler's count
    // tells how many of them are alive.
    void Start() override { StartRoutine(Forever()); }
    void OnDestroy() override {
        // The entry depends on the moment of teardown: "Kept with save" if SaveData::Instance is
        // still set, plain "Kept" if it has already been dropped. That suffix is how the order
        // inside the reset becomes visible.
        seen.push_back(gameObject()->name + (SaveData::Instance ? " with save" : ""));
    }
    // Does nothing when called; it is there to be a listener on onCoinCollect, whose count is
    // checked after the reset.
    void Noted() {}
    // Another empty listener, with the parameters that onSdkInitialized passes.
    void Initialized(bool, const AdError&) {}

private:
    Routine Forever() {
        // The wait in each turn hands control back to the scheduler; without it the loop would
        // never return and the frame would hang.
        for (;;) co_await NextFrame();
    }
};

using EngineContextTest = EngineTest;

}  // namespace

TEST_F(EngineContextTest, ResetTearsDownEveryServiceAndTheGameSingletons) {
    RegisterComponent<Witness>("Witness");
    TempDir dir;
    Witness::seen.clear();

    // A process in the middle of a game.
    GameObject* kept = GameObject::Create("Kept");
    kept->AddComponent<Witness>();
    // Puts one Witness outside the scene's own lifetime, so the reset has to reach the objects
    // that outlive scene changes as well as those of the active scene.
    DontDestroyOnLoad(kept);
    Witness* here = GameObject::Create("Here")->AddComponent<Witness>();
    // The delay is far longer than the three frames below, so the call is still waiting when the
    // reset comes.
    here->Invoke("Poke", 100);
    Resources::Register(
        std::make_shared<Template>(Template{"Made", "code", nlohmann::ordered_json::array(), {}}));
    // Has to be set before the reset for the witnesses to find it, and before the loader below
    // takes its mainJSON from it.
    SaveData::Instance = std::make_shared<SaveData>();
    GameManager::Instance().currentLevelReward = 40;
    GameManager::Instance().onCoinCollect.Add(here, &Witness::Noted);
    GameMetaLoader::Instance().mainJSON = SaveData::Instance->mainJSON;
    Application::SetPersistentDataPath(dir.path());
    Application::SetFocused(false);
    Settings::Override("productName", "Elsewhere");
    Prefs::Open(dir.path());
    Prefs::SetInt("MainJSONVersion", 3);
    Time::SetTimeScale(0.5f);
    Engine::OnBeforeFirstScene([] {});
    // Routines begin in Start, which needs a frame to run; without these frames the count below
    // would not reach two.
    Frames(3);
    // One routine for "Kept" and one for "Here". Asserted first, because a count of zero after the
    // reset would prove nothing if none had been running.
    ASSERT_EQ(RoutineScheduler::RunningCount(), 2u);

    Engine::Reset();

    // Both scenes' objects got their teardown while the game's state was still there.
    EXPECT_THAT(Witness::seen, IsSupersetOf({"Kept with save", "Here with save"}));
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "");
    EXPECT_TRUE(AllObjects().empty());
    EXPECT_EQ(RoutineScheduler::RunningCount(), 0u);
    EXPECT_FALSE(SceneManager::IsRegistered("Test"));
    EXPECT_EQ(Resources::Load("Made"), nullptr);
    EXPECT_EQ(Time::frameCount(), 0u);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(SaveData::Instance, nullptr);
    EXPECT_EQ(GameManager::Instance().currentLevelReward, 0);
    EXPECT_EQ(GameManager::Instance().onCoinCollect.Count(), 0u);
    EXPECT_EQ(GameMetaLoader::Instance().mainJSON, nullptr);
    EXPECT_TRUE(Application::isFocused());
    EXPECT_FALSE(Prefs::HasKey("MainJSONVersion"));
    EXPECT_NE(Settings::GetString("productName"), "Elsewhere");
    EXPECT_FALSE(Engine::QuitRequested());

    // And it runs again as from the start, the invoke that was pending gone with its component.
    SceneManager::RegisterScene("Again", [] { GameObject::Create("New")->AddComponent<Probe>(); });
    Engine::Start("Again");
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Again");
    // ElementsAre demands these four entries and no others, in this order, so a second Awake or an
    // extra Update would fail too.
    EXPECT_THAT(TakeJournal(),
                ::testing::ElementsAre("New.Awake", "New.OnEnable", "New.Start", "New.Update"));
}

// Every service, set away from its first state, is back there after a reset: nothing a test or an
// earlier run did survives into the next one.
TEST_F(EngineContextTest, ResetBringsEveryServiceBackToItsDefault) {
    RegisterMediation();
    RegisterComponent<Witness>("Witness");
    TempDir dir;
    // Taken before SetRoot changes it, because the default is compared as found and not against a
    // fixed path.
    const std::string assetRoot = Assets::Root();
    auto backend = std::make_unique<HeadlessBackend>(0.5f);
    Engine::SetBackend(std::move(backend));
    Audio::SetVolume(0.3f);
    Audio::SetPause(true);
    AudioListener::volume = 0.2f;
    // Logged while the log is still enabled, so there is a kept line for the reset to clear.
    Log::Info("from before the reset");
    ASSERT_TRUE(Log::OpenFile(dir / "before.log"));
    Log::SetEnabled(false);
    Log::SetKeepLog(true);
    // At this level an info line would not be echoed, so the echo check after the reset also shows
    // that the level went back.
    Log::SetEchoLevel(LogLevel::Error);
    File::WriteAllText(dir / "settings.json", R"({"productName": "Elsewhere"})");
    Settings::Load(dir / "settings.json");
    // This key is in no loaded file, so finding it after the reset would mean the overrides had
    // outlived the file's values.
    Settings::Override("onlyOverridden", "Someone");
    Prefs::Open(dir.path());
    Prefs::SetInt("MainJSONVersion", 3);
    const int holder = 0;
    // Never released here, so only the reset can end the hold.
    GameHold::Hold(&holder);
    Time::SetTimeScale(0.5f);
    Share::SetHandler([](const ShareRequest&) {});
    Intent send;
    send.setAction(Intent::ACTION_SEND).setType("text/plain").putExtra(Intent::EXTRA_TEXT, "hi");
    Share::StartActivity(Intent::createChooser(send, "Share"));
    MediationSdk::SetGdprConsent(true);
    MediationSdk::SetCcpaFlag(true);
    MediationSdk::SetCoppaFlag(true);
    MediationSdk::Rewarded().retryAfterDelay = true;
    Witness* w = GameObject::Create("Witness")->AddComponent<Witness>();
    MediationSdk::onSdkInitialized().Add(w, &Witness::Initialized);
    SimulatedNetwork::SetFill(AdFormat::Banner, false);
    MediationSdk::Interstitial().Load();
    Assets::SetRoot("/nowhere");
    Input::SetButton("Jump", true);
    Input::SetAxis("Horizontal", 1);
    Input::SetPointer({5, 5}, true);
    // Gives the layout something to hold; the assertion after the frames confirms it, so the empty
    // layout later means something.
    GameObject::Create("Canvas")->AddComponent<Canvas>();
    HttpClient::Instance().limits.documentBytes = 7;
    Reachability::Set(NetworkReachability::ReachableViaCarrierDataNetwork);
    Random::Seed(7);
    std::vector<float> seeded;
    for (int i = 0; i < 4; ++i) seeded.push_back(Random::Value());
    // Seeding again rewinds to the start of the recorded sequence. If the seed survived the reset,
    // the four draws made afterwards could repeat the recorded ones.
    Random::Seed(7);
    GameMetaLoader::Instance().mainJSON = std::make_shared<MainJSONData>();
    GameObject::Create("Camera")->AddComponent<Camera>();
    // Presses Sprint in every frame it runs, so a phase left over from the old run would show up
    // once the new scene steps.
    Engine::AddInputPhase([] { Input::SetButton("Sprint", true); });
    Frames(1);
    Engine::RunFrame();
    ASSERT_FALSE(UILayout::elements().empty());
    // Started and never polled, it is still in flight when the reset comes.
    std::unique_ptr<HttpRequest> pending = HttpClient::Instance().Get("http://127.0.0.1:9/");

    Engine::Reset();

    EXPECT_FALSE(Engine::HasBackend());
    EXPECT_EQ(Audio::volume(), 1.0f);
    EXPECT_FALSE(Audio::paused());
    EXPECT_EQ(AudioListener::volume, 1.0f);
    EXPECT_TRUE(Audio::PlayedClips().empty());
    EXPECT_TRUE(Log::Lines().empty());
    EXPECT_TRUE(Log::TakeLines().empty());
    EXPECT_TRUE(Log::IsEnabled());
    // The old run's file is closed, and echo is back on from the lowest level.
    testing::internal::CaptureStderr();
    // Logged after stderr capture begins and compared in full, so a missing line, a different
    // prefix or extra output fails.
    Log::Info("after the reset");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[info] after the reset\n");
    EXPECT_EQ(File::ReadAllText(dir / "before.log").find("after the reset"), std::string::npos);
    Log::SetEcho(false);
    EXPECT_EQ(Settings::FilePath(), "");
    EXPECT_EQ(Settings::Find("onlyOverridden"), nullptr);
    EXPECT_NE(Settings::GetString("productName"), "Elsewhere");
    EXPECT_FALSE(Prefs::HasKey("MainJSONVersion"));
    Prefs::SetInt("Written", 1);  // the old folder is forgotten: nothing lands there
    EXPECT_EQ(File::ReadAllText(dir / "prefs.json").find("Written"), std::string::npos);
    EXPECT_FALSE(GameHold::IsHeld());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Time::frameCount(), 0u);
    EXPECT_EQ(Time::time(), 0.0);
    EXPECT_EQ(Time::unscaledTime(), 0.0);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_TRUE(Share::Requests().empty());
    const MediationSdk::Consent consent = MediationSdk::consent();
    EXPECT_FALSE(consent.gdpr || consent.ccpaDoNotSell || consent.coppaChild);
    EXPECT_FALSE(MediationSdk::Rewarded().retryAfterDelay);
    EXPECT_EQ(MediationSdk::onSdkInitialized().Count(), 0u);
    EXPECT_TRUE(SimulatedNetwork::Fill(AdFormat::Banner));
    EXPECT_FALSE(SimulatedNetwork::State(AdFormat::Interstitial).loaded);
    EXPECT_EQ(Assets::Root(), assetRoot);
    EXPECT_FALSE(Input::GetButton("Jump"));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(Input::HasPointer());
    EXPECT_TRUE(UILayout::elements().empty());
    // The test owns the request, so it outlives the client that made it. The reset must complete
    // it with an error, or whoever polls it would wait for good.
    EXPECT_TRUE(pending->Done());
    EXPECT_THAT(pending->Result().error, ::testing::HasSubstr("cancelled"));
    // Must come before the next check, since calling Instance() creates the client.
    EXPECT_EQ(HttpClient::Existing(), nullptr) << "a fresh start makes no client until one is asked for";
    EXPECT_EQ(HttpClient::Instance().limits.documentBytes, HttpLimits{}.documentBytes);
    EXPECT_EQ(Reachability::Current(), NetworkReachability::ReachableViaLocalAreaNetwork);
    std::vector<float> fresh;
    for (int i = 0; i < 4; ++i) fresh.push_back(Random::Value());
    EXPECT_NE(fresh, seeded) << "the seed of the old run is gone";
    EXPECT_EQ(GameMetaLoader::Instance().mainJSON, nullptr);
    EXPECT_TRUE(RenderRegistry::cameras().empty());

    // And the frame runs with no phase of the old run left: the queued load never completes.
    SceneManager::RegisterScene("Fresh", [] {});
    Engine::Start("Fresh");
    // Ten steps of 0.1 make one second of game time, giving a leftover input phase or queued load
    // the chance to act before the checks.
    for (int i = 0; i < 10; ++i) Engine::Step(0.1f);
    EXPECT_FALSE(Input::GetButton("Sprint"));
    EXPECT_FALSE(SimulatedNetwork::State(AdFormat::Interstitial).loaded);
}
