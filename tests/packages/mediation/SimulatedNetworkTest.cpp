// The simulated ad network: results on later frames only, the fill switches, the retry flag,
// auto-pause, the reward only for a video watched to the end, and banner views that go away.
#include <gmock/gmock.h>

#include "engine/platform/Application.h"
#include "engine/platform/Reachability.h"
#include "packages/mediation/BannerView.h"
#include "packages/mediation/MediationPackage.h"
#include "packages/mediation/MediationSdk.h"
#include "packages/mediation/SimulatedNetwork.h"
#include "engine/scene/Registry.h"
#include "support/EngineFixture.h"

namespace {

// Writes what it hears into a journal.
class Listener : public Component {
public:
    std::vector<std::string> heard;
    static inline int heardByAll = 0;  // survives the listener
    static void Register(ClassBinder<Listener>&) {}
    // Counts in the static total as well as the journal, because a test that destroys the listener
    // can no longer read its journal.
    void Loaded(const AdInfo& ad) {
        ++heardByAll;
        heard.push_back("loaded " + std::string(SimulatedNetwork::FormatName(ad.format)));
    }
    void LoadFailed(const AdInfo&, const AdError& e) { heard.push_back("load failed " + e.ToString()); }
    void Opened(const AdInfo& ad) { heard.push_back("opened " + ad.placement); }
    void OpenFailed(const AdInfo&, const AdError& e) { heard.push_back("open failed " + e.message()); }
    void Closed(const AdInfo&) { heard.push_back("closed"); }
    void Reward(const AdInfo&) { heard.push_back("reward"); }

    // Hooks the five events every full-screen format shares. The reward event belongs to
    // RewardedAd, so the reward test adds that handler itself.
    void Hook(FullScreenAd& ad) {
        ad.onAdLoaded.Add(this, &Listener::Loaded);
        ad.onAdLoadFailed.Add(this, &Listener::LoadFailed);
        ad.onAdOpened.Add(this, &Listener::Opened);
        ad.onAdOpenFailed.Add(this, &Listener::OpenFailed);
        ad.onAdClosed.Add(this, &Listener::Closed);
    }
    // Hands over the journal and leaves it empty, so each check sees just what arrived since the
    // last Take.
    std::vector<std::string> Take() { return std::exchange(heard, {}); }
};

// The network's defaults.
constexpr int kLoadLatencyFrames = 3;
// Engine frames in these tests last 0.1 s, so this delay is 20 frames.
constexpr float kRetryDelaySeconds = 2.0f;

// Gives each test the registered mediation package and one Listener in the scene. The pattern is
// to hook the listener to an ad, make a call, step some frames and then Take the journal.
// SimulatedNetwork stands in for the user and the server: SetFill decides whether a load succeeds,
// while CloseShowing, RewardShowing and FailShowing end what is on screen. Results are delivered
// by the frame loop, so a test that steps no frames hears nothing.
class SimulatedNetworkTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterMediation();
        RegisterComponent<Listener>("Listener");
        listener = GameObject::Create("Listener")->AddComponent<Listener>();
    }
    Listener* listener = nullptr;
};

}  // namespace

TEST_F(SimulatedNetworkTest, ResultsArriveOnALaterFrameNeverInsideTheCall) {
    InterstitialAd& ad = MediationSdk::Interstitial();
    listener->Hook(ad);
    ad.Load();
    EXPECT_TRUE(listener->Take().empty());
    // One frame short of the latency the journal must still be empty, and the next frame brings
    // the result. This pins the delay to exactly three frames.
    Frames(kLoadLatencyFrames - 1);
    EXPECT_TRUE(listener->Take().empty());
    Frames(1);
    EXPECT_THAT(listener->Take(), testing::ElementsAre("loaded interstitial"));
    ad.Show("canShowAdOnMenuPlayButton");
    EXPECT_TRUE(listener->Take().empty());
    // Show uses up the loaded ad at once, a frame before the opened event arrives, so the same
    // load cannot be shown twice.
    EXPECT_FALSE(ad.IsLoaded());
    Frames(1);
    EXPECT_THAT(listener->Take(), testing::ElementsAre("opened canShowAdOnMenuPlayButton"));
    // The return value tells whether an ad was up to close. The closed event itself waits for the
    // next frame, like the other results.
    ASSERT_TRUE(SimulatedNetwork::CloseShowing());
    EXPECT_TRUE(listener->Take().empty());
    Frames(1);
    EXPECT_THAT(listener->Take(), testing::ElementsAre("closed"));
    EXPECT_FALSE(SimulatedNetwork::CloseShowing()) << "nothing is up any more";
}

TEST_F(SimulatedNetworkTest, NoFillFailsAndTheRetryFlagLoadsAgainAfterItsDelay) {
    RewardedAd& ad = MediationSdk::Rewarded();
    listener->Hook(ad);
    SimulatedNetwork::SetFill(AdFormat::Rewarded, false);
    ad.Load();
    Frames(5);
    EXPECT_THAT(listener->Take(), testing::ElementsAre("load failed code 204: No fill"));
    // Thirty frames are 3 s, longer than the 2 s retry delay, so a retry would have been heard by
    // now.
    Frames(30);
    EXPECT_TRUE(listener->Take().empty()) << "no retry without the flag";

    ad.retryAfterDelay = true;
    ad.Load();
    Frames(5);
    // Fill comes back only after the load has failed, so the success below can only come from the
    // retry.
    SimulatedNetwork::SetFill(AdFormat::Rewarded, true);
    EXPECT_THAT(listener->Take(), testing::ElementsAre("load failed code 204: No fill"));
    // The load fails on frame 3, which puts the retry at about frame 23 and its result three
    // frames later. These 18 frames end at frame 23, still silent, and the next ten carry well
    // past the result.
    Frames(static_cast<int>(kRetryDelaySeconds / 0.1f) - 2);
    EXPECT_TRUE(listener->Take().empty());
    Frames(10);
    EXPECT_THAT(listener->Take(), testing::ElementsAre("loaded rewarded"));
}

TEST_F(SimulatedNetworkTest, OfflineLoadsFail) {
    // Fill is left alone here, so the failure comes from reachability, and it carries its own code
    // instead of the 204 of a missing fill.
    Reachability::Set(NetworkReachability::NotReachable);
    listener->Hook(MediationSdk::Interstitial());
    MediationSdk::Interstitial().Load();
    Frames(5);
    EXPECT_THAT(listener->Take(), testing::ElementsAre("load failed code -1009: No internet connection"));
}

TEST_F(SimulatedNetworkTest, AFullScreenAdHoldsGameTimeOnlyWithAutoPauseAndNeverWritesTheTimeScale) {
    for (bool autoPause : {false, true}) {
        SCOPED_TRACE(autoPause);
        MediationSdk::SetAutoPauseGame(autoPause);
        // At half scale, ten frames of 0.1 s are 1 s of real time and 0.5 s of game time.
        // Auto-pause has to bring the game time to 0 while the scale still reads 0.5, so the hold
        // cannot be made by writing timeScale.
        Time::timeScale = 0.5f;
        MediationSdk::Interstitial().Load();
        Frames(5);
        MediationSdk::Interstitial().Show("x");
        const double before = Time::time;
        const double realBefore = Time::unscaledTime;
        Frames(10);
        EXPECT_NEAR(Time::time - before, autoPause ? 0.0 : 0.5, 1e-6) << "game time behind the ad";
        EXPECT_NEAR(Time::unscaledTime - realBefore, 1.0, 1e-6) << "real time runs on";
        EXPECT_EQ(Time::timeScale, 0.5f);
        // The game sets its own scale while the ad is up (a pause button pressed as it opened).
        Time::timeScale = 0;
        SimulatedNetwork::CloseShowing();
        // Restoring a scale remembered from when the ad opened would give 0.5 here and undo the
        // game's own pause.
        EXPECT_EQ(Time::timeScale, 0.0f) << "the close keeps what the game last set";
        Time::timeScale = 1;
        Frames(1);
        EXPECT_FLOAT_EQ(Time::deltaTime, 0.1f) << "game time runs again after the close";
    }
}

TEST_F(SimulatedNetworkTest, TheRewardComesOnlyForAVideoWatchedToTheEndThenTheClose) {
    RewardedAd& ad = MediationSdk::Rewarded();
    listener->Hook(ad);
    ad.onAdRewardEarned.Add(listener, &Listener::Reward);
    for (bool watched : {false, true}) {
        ad.Load();
        Frames(5);
        ad.Show();
        Frames(1);
        // Throws away the loaded and opened entries, so the check below sees only how the ad
        // ended.
        listener->Take();
        // RewardShowing also closes the ad: reward and close arrive in the same frame, the reward
        // first.
        watched ? SimulatedNetwork::RewardShowing() : SimulatedNetwork::CloseShowing();
        Frames(1);
        if (watched)
            EXPECT_THAT(listener->Take(), testing::ElementsAre("reward", "closed"));
        else
            EXPECT_THAT(listener->Take(), testing::ElementsAre("closed"));
    }
}

TEST_F(SimulatedNetworkTest, ShowingWhatIsNotLoaded) {
    listener->Hook(MediationSdk::Interstitial());
    listener->Hook(MediationSdk::AppOpen());
    MediationSdk::AppOpen().Show();
    MediationSdk::Interstitial().Show("x");
    Frames(2);
    // Both formats were shown without a load, yet there is just one entry: the interstitial
    // reports the failure and the app-open ad stays silent.
    EXPECT_THAT(listener->Take(), testing::ElementsAre("open failed Ad not ready")) << "app-open: nothing";
    EXPECT_FALSE(SimulatedNetwork::IsShowing());
}

TEST_F(SimulatedNetworkTest, AFailedOpenIsReportedInsteadOfOpened) {
    listener->Hook(MediationSdk::Interstitial());
    MediationSdk::Interstitial().Load();
    Frames(5);
    listener->Take();
    MediationSdk::Interstitial().Show("x");
    // Called before any frame has passed since Show, while the opened event is still waiting. The
    // failure takes its place, so opened is never heard.
    ASSERT_TRUE(SimulatedNetwork::FailShowing());
    Frames(2);
    EXPECT_THAT(listener->Take(), testing::ElementsAre("open failed Ad failed to display"));
}

TEST_F(SimulatedNetworkTest, ADestroyedBannerOrListenerHearsNothing) {
    auto view = std::make_unique<BannerView>(BannerSize::Banner, BannerPosition::Bottom);
    view->onAdLoaded.Add(listener, &Listener::Loaded);
    view->Load();
    // The load is still pending at this point. Destroying the view must drop its result, though
    // the listener is alive and could receive it.
    view->Destroy();
    Frames(5);
    EXPECT_TRUE(listener->Take().empty());

    auto other = std::make_unique<BannerView>(BannerSize::Banner, BannerPosition::Bottom);
    other->onAdLoaded.Add(listener, &Listener::Loaded);
    other->Load();
    other.reset();  // freed without Destroy
    Frames(5);
    EXPECT_TRUE(listener->Take().empty());

    auto third = std::make_unique<BannerView>(BannerSize::Banner, BannerPosition::Bottom);
    third->onAdLoaded.Add(listener, &Listener::Loaded);
    third->Load();
    Destroy(listener->gameObject());
    // The counter is static and keeps counts from earlier loads and tests, so it has to start from
    // 0 here.
    Listener::heardByAll = 0;
    Frames(5);
    // Losing its listener does not stop the banner: the load completes and the view appears, and
    // only the call to the dead handler is skipped.
    EXPECT_TRUE(third->isVisible());
    EXPECT_EQ(Listener::heardByAll, 0);
    third->Hide();
    EXPECT_FALSE(SimulatedNetwork::State(AdFormat::Banner).showing);
}

TEST_F(SimulatedNetworkTest, AHandlerAddedTwiceRunsOnce) {
    listener->Hook(MediationSdk::Interstitial());
    // The same object with the same method is stored once, so code that hooks again each time a
    // screen opens does not get double events.
    listener->Hook(MediationSdk::Interstitial());
    MediationSdk::Interstitial().Load();
    Frames(5);
    EXPECT_THAT(listener->Take(), testing::ElementsAre("loaded interstitial"));
}

TEST_F(SimulatedNetworkTest, TheNetworkKeepsWorkingAfterAnEngineReset) {
    MediationSdk::Interstitial().Load();
    // Stops on frame 1 of 3, so the reset happens with a load in flight.
    Frames(1);
    Engine::Reset();  // drops the frame-loop hook and the world the pending load belonged to
    SceneManager::RegisterScene("Test", [] {});
    SceneManager::LoadSceneNow("Test");
    // The old listener went with the old world, so the pointer is replaced before use.
    // RegisterMediation is not called again: the network has to get back into the frame loop by
    // itself. Exactly one entry below also shows that the dropped load does not report late.
    listener = GameObject::Create("Listener")->AddComponent<Listener>();
    listener->Hook(MediationSdk::Interstitial());
    MediationSdk::Interstitial().Load();
    Frames(5);
    EXPECT_THAT(listener->Take(), testing::ElementsAre("loaded interstitial"));
}

TEST_F(SimulatedNetworkTest, InitialisationReportsSuccessLater) {
    bool ok = false;
    struct Init : Component {
        bool* ok = nullptr;
        void Done(bool success, const AdError&) { *ok = success; }
    };
    auto* init = GameObject::Create("Init")->AddComponent<Init>();
    // Has to be set before the event fires, since Done writes through the pointer without checking
    // it.
    init->ok = &ok;
    MediationSdk::onSdkInitialized().Add(init, &Init::Done);
    MediationSdk::Initialize();
    EXPECT_FALSE(ok);
    Frames(5);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(MediationSdk::IsInitialized());
}
