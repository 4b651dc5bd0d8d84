// The frame driver over a backend: frame pacing of Run, a window close, the headless audio record.
#include <memory>

#include "engine/backend/Platform.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/scene/Registry.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UILayout.h"
#include "support/EngineFixture.h"

namespace {

// A backend whose window is closed after a few frames and whose clock is measured.
class FakeWindow : public Backend {
public:
    int framesUntilClose = 3;
    int presented = 0;
    void PollEvents() override {
        if (--framesUntilClose == 0) Engine::Quit();
    }
    float FrameSeconds() override { return 0.02f; }
    Vec2 ScreenSize() const override { return {800, 600}; }
    void Present() override { ++presented; }
    AudioOut& Audio() override { return audio; }
    RecordingAudioOut audio;
};

// Counts, in Update, the frames that saw Jump go down; makes a panel on its third frame.
class JumpWatcher : public Component {
public:
    int downs = 0, frames = 0;
    static void Register(ClassBinder<JumpWatcher>&) {}
    void Update() override {
        if (Input::GetButtonDown("Jump")) ++downs;
        if (++frames == 3) GameObject::Create("panel", gameObject());
    }
};

// Records, at Present, the names the UI layout holds.
class LayoutWatcher : public HeadlessBackend {
public:
    std::vector<std::string> seen;
    void Present() override {
        seen.clear();
        for (const UIElement& e : UILayout::elements()) seen.push_back(e.object->name);
    }
};

using PlatformTest = EngineTest;

}  // namespace

TEST_F(PlatformTest, RunCountsFrameTimeAndStopsOnQuitOrRequest) {
    Platform::SetBackend(std::make_unique<HeadlessBackend>(0.1f));
    EXPECT_EQ(Platform::Run(1.0), 10);  // ten steps of 0.1 make a second, not eleven
    EXPECT_NEAR(Time::unscaledTime, 1.0, 1e-5);
    int calls = 0;
    EXPECT_EQ(Platform::Run(-1, [&] { return ++calls > 4; }), 4);
    EXPECT_EQ(Platform::Run(0), 0);
}

TEST_F(PlatformTest, AWindowCloseQuitsLikeTheQuitCommand) {
    auto window = std::make_unique<FakeWindow>();
    FakeWindow* w = window.get();
    Platform::SetBackend(std::move(window));
    EXPECT_EQ(Platform::Run(100), 3);  // the frame that saw the close still runs
    EXPECT_TRUE(Engine::QuitRequested());
    EXPECT_EQ(w->presented, 3);
    EXPECT_EQ(&Platform::backend().Audio(), &w->audio);
}

TEST_F(PlatformTest, HeadlessDefaultsAndRecordsTheSoundItIsAskedFor) {
    HeadlessBackend headless;
    EXPECT_FLOAT_EQ(headless.FrameSeconds(), 1.0f / 60);
    EXPECT_EQ(headless.ScreenSize(), (Vec2{1280, 720}));
    headless.SetScreenSize({640, 480});
    EXPECT_EQ(headless.ScreenSize(), (Vec2{640, 480}));
    EXPECT_FLOAT_EQ(HeadlessBackend(-1).dt(), 1.0f / 60);  // a nonsense step falls back

    AudioOut& audio = headless.Audio();
    audio.Play(1, "audio/music.ogg", true, 2.0f);
    audio.Play(2, "audio/coin.wav", false, 0.5f);
    audio.Stop(2);
    audio.SetMasterVolume(0.25f);
    audio.SetPaused(true);
    EXPECT_TRUE(audio.IsPlaying(1));
    EXPECT_FALSE(audio.IsPlaying(2));
    EXPECT_FALSE(audio.IsPlaying(3));
    const auto& rec = headless.recordingAudio();
    EXPECT_EQ(rec.sources().at(1).clip, "audio/music.ogg");
    EXPECT_FLOAT_EQ(rec.sources().at(1).volume, 1.0f);  // held in 0..1
    EXPECT_FLOAT_EQ(rec.masterVolume(), 0.25f);
    EXPECT_TRUE(rec.paused());
}

TEST_F(PlatformTest, UpdateSeesTheFramesInputAndPresentSeesTheFramesLayout) {
    auto backend = std::make_unique<LayoutWatcher>();
    LayoutWatcher* window = backend.get();
    Platform::SetBackend(std::move(backend));
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* watcher = canvas->AddComponent<JumpWatcher>();

    Engine::RunFrame();
    Input::SetButton("Jump", true);  // a tap between two frames
    Input::SetButton("Jump", false);
    Engine::RunFrame();
    Engine::RunFrame();
    EXPECT_EQ(watcher->downs, 1);
    // The panel made in this frame's Update is drawn in this frame.
    EXPECT_EQ(window->seen, (std::vector<std::string>{"Canvas", "panel"}));
}
