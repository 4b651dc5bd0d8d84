// The audio model: sources play and stop through the backend; global volume and pause reach it.
#include <gmock/gmock.h>

#include <functional>
#include <map>

#include "engine/backend/Platform.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/media/Audio.h"
#include "engine/media/AudioOut.h"
#include "engine/media/AudioSource.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/scene/Registry.h"
#include "engine/time/GameHold.h"
#include "support/EngineFixture.h"

using ::testing::ElementsAre;

namespace {

// Runs the engine on a headless backend whose recording output shows what the audio model passed
// on, such as the master volume and the pause.
class AudioTest : public EngineTest {
protected:
    HeadlessBackend* backend = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        auto b = std::make_unique<HeadlessBackend>(0.1f);
        // The raw pointer must be taken before the move, which leaves b empty. The platform owns
        // the backend from then on, and the tests only borrow it.
        backend = b.get();
        Platform::SetBackend(std::move(b));
        RegisterComponent<AudioSource>("AudioSource");
    }

    // Creates an object named after its clip, with a source on it. The object is off while the
    // fields are filled in, because switching it on is what starts a playOnAwake source and
    // preloads the clip; on an active object that could happen before the clip is set.
    AudioSource* Source(const std::string& clip, bool loop, bool playOnAwake = false) {
        GameObject* o = GameObject::Create(clip);
        o->SetActive(false);
        auto* s = o->AddComponent<AudioSource>();
        s->clip = clip;
        s->loop = loop;
        s->playOnAwake = playOnAwake;
        o->SetActive(true);
        return s;
    }
};

}  // namespace

TEST_F(AudioTest, MusicStartsOnAwakeAndStopsOnStopOrWhenItsObjectGoesOff) {
    AudioSource* music = Source("music.wav", true, true);
    AudioSource* click = Source("click.wav", false);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(click->isPlaying());
    EXPECT_THAT(Audio::PlayingClips(), ElementsAre("music.wav"));

    // Playing again without a stop counts as a second play. PlayedClips() is the history, so it
    // lists the click twice, after the music that started by itself.
    click->Play();
    click->Play();
    EXPECT_EQ(click->playCount(), 2);
    EXPECT_THAT(Audio::PlayedClips(), ElementsAre("music.wav", "click.wav", "click.wav"));

    music->Stop();
    EXPECT_FALSE(music->isPlaying());
    // The music is started again so that switching off its object, not the earlier Stop(), is what
    // ends it.
    music->Play();
    music->gameObject()->SetActive(false);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_THAT(Audio::PlayingClips(), ::testing::Not(::testing::Contains("music.wav")));
}

TEST_F(AudioTest, GlobalVolumeIsHeldInRangeAndVolumeAndPauseReachTheBackend) {
    Audio::SetVolume(0.3f);
    EXPECT_FLOAT_EQ(backend->recordingAudio().masterVolume(), 0.3f);
    // Values outside 0 to 1 are clamped, not refused: 7 becomes 1 and -1 becomes 0.
    Audio::SetVolume(7);
    EXPECT_EQ(Audio::volume(), 1);
    Audio::SetVolume(-1);
    EXPECT_EQ(Audio::volume(), 0);
    Audio::SetPause(true);
    EXPECT_TRUE(backend->recordingAudio().paused());
    EXPECT_TRUE(Audio::paused());
    Audio::SetVolume(0.3f);
    auto state = nlohmann::json::parse(Audio::ToJsonText());
    // Comparing the written text catches a float widened to double, which would print as
    // 0.30000001192092896.
    EXPECT_EQ(state["volume"].dump(), "0.3");
    EXPECT_EQ(state["paused"], true);
}

namespace {

// Notes what a real output is told beyond the recording output's share.
class PlacingAudioOut : public AudioOut {
public:
    // Both maps are keyed by source number, so placing a source again replaces its position and
    // their sizes count sources, not calls.
    std::map<int, Vec3> placed;
    std::map<int, bool> ignoresPause;
    Vec3 ears{}, ahead{};
    int updates = 0;
    bool paused = false;
    std::vector<std::string> preloaded;
    void Play(int, const std::string&, bool, float) override {}
    void Stop(int) override {}
    void SetSourceVolume(int, float) override {}
    void SetMasterVolume(float) override {}
    void SetPaused(bool p) override { paused = p; }
    // Nothing really sounds here, so a constant true keeps a source from appearing finished while
    // the test steps through frames.
    bool IsPlaying(int) const override { return true; }
    void Preload(const std::string& clip) override { preloaded.push_back(clip); }
    void PlaceSource(int source, Vec3 position) override { placed[source] = position; }
    void PlaceListener(Vec3 position, Vec3 forward, Vec3) override { ears = position, ahead = forward; }
    void SetIgnoresPause(int source, bool ignores) override { ignoresPause[source] = ignores; }
    void Update() override { ++updates; }
};

}  // namespace

// The game's sounds stand still whenever the game does; the listener's own pause is only one way.
TEST_F(AudioTest, TheOutputHoldsTheSoundsWhileTheGameStandsStillOrIsOutOfFocus) {
    // A pair of actions: stand gives the game a reason to be silent, and go takes that same reason
    // away.
    struct Case {
        const char* what;
        std::function<void()> stand, go;
    };
    // Its address serves as the holder's identity, so Hold and Release must be given the same one;
    // its value is not used.
    int holder = 0;
    const Case cases[] = {
        {"the listener's pause", [] { Audio::SetPause(true); }, [] { Audio::SetPause(false); }},
        {"full-screen content holds the game", [&] { GameHold::Hold(&holder); },
         [&] { GameHold::Release(&holder); }},
        {"time scale 0 behind the pause panel", [] { Time::timeScale = 0; }, [] { Time::timeScale = 1; }},
        {"the application loses focus", [] { Engine::SetFocus(false); }, [] { Engine::SetFocus(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This frame checks that nothing is holding the sound at the start, so a reason left over
        // from the case before would show up here.
        Engine::Step(0.1f);
        EXPECT_FALSE(backend->recordingAudio().paused());
        c.stand();
        Engine::Step(0.1f);
        EXPECT_TRUE(backend->recordingAudio().paused());
        // silenced() must be true for whichever reason applies, not just for the switch set
        // through Audio::SetPause.
        EXPECT_TRUE(Audio::silenced());
        c.go();
        Engine::Step(0.1f);
        EXPECT_FALSE(backend->recordingAudio().paused());
    }
    EXPECT_FALSE(Audio::paused()) << "the listener's own switch is the game's; holding leaves it alone";
}

TEST_F(AudioTest, SpatialSourcesAreHeardFromTheMainCameraAndClipsLoadWhenTheirObjectIsEnabled) {
    PlacingAudioOut out;
    AudioOut::SetCurrent(&out);
    RegisterComponent<Camera>("Camera");
    GameObject* eye = GameObject::Create("eye");
    // The listener is taken from the main camera, found by this tag, so the ears checked below are
    // at the eye's position.
    eye->tag = "MainCamera";
    eye->AddComponent<Camera>();
    eye->transform.position = {0, 2, -8};

    AudioSource* hooves = Source("hooves_trot.wav", true);
    hooves->spatial = true;
    hooves->gameObject()->transform.position = {1, 0, 3};
    AudioSource* click = Source("click.wav", false);
    click->ignorePause = true;
    // Neither source has played yet: switching on its object was enough to load the clip, in the
    // order the sources were made.
    EXPECT_THAT(out.preloaded, ElementsAre("hooves_trot.wav", "click.wav"));

    hooves->Play();
    click->Play();
    Engine::Step(0.1f);
    // Moving the object between two frames shows that the position is sent again while the clip
    // plays: z must end at 5, not stay at 3.
    hooves->gameObject()->transform.position = {1, 0, 5};
    Engine::Step(0.1f);
    ASSERT_EQ(out.placed.size(), 1u) << "only the spatial source is placed";
    EXPECT_FLOAT_EQ(out.placed.begin()->second.z, 5) << "it follows its object";
    EXPECT_FLOAT_EQ(out.ears.z, -8);
    // The camera is not rotated, so it looks along positive z and its forward vector has z = 1.
    EXPECT_FLOAT_EQ(out.ahead.z, 1);
    EXPECT_EQ(out.updates, 2) << "the output is topped up once a frame";
    EXPECT_EQ(out.ignoresPause.size(), 2u);
    // The source numbers are not known to the test, so it looks for any entry that is true; that
    // is the click, the one source with ignorePause set.
    EXPECT_THAT(out.ignoresPause, ::testing::Contains(::testing::Pair(::testing::_, true)));
    // The output in use is held by pointer and out is a local, so the backend's own output has to
    // take its place before out goes away.
    AudioOut::SetCurrent(&backend->Audio());
}
