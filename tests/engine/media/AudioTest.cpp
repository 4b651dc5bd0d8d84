// The audio model: sources play and stop through the backend; global volume and pause reach it.
#include <gmock/gmock.h>

#include "engine/backend/Platform.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/media/Audio.h"
#include "engine/media/AudioSource.h"
#include "engine/scene/Registry.h"
#include "support/EngineFixture.h"

using ::testing::ElementsAre;

namespace {

class AudioTest : public EngineTest {
protected:
    HeadlessBackend* backend = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        auto b = std::make_unique<HeadlessBackend>(0.1f);
        backend = b.get();
        Platform::SetBackend(std::move(b));
        RegisterComponent<AudioSource>("AudioSource");
    }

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

    click->Play();
    click->Play();
    EXPECT_EQ(click->playCount(), 2);
    EXPECT_THAT(Audio::PlayedClips(), ElementsAre("music.wav", "click.wav", "click.wav"));

    music->Stop();
    EXPECT_FALSE(music->isPlaying());
    music->Play();
    music->gameObject()->SetActive(false);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_THAT(Audio::PlayingClips(), ::testing::Not(::testing::Contains("music.wav")));
}

TEST_F(AudioTest, GlobalVolumeIsHeldInRangeAndVolumeAndPauseReachTheBackend) {
    Audio::SetVolume(0.3f);
    EXPECT_FLOAT_EQ(backend->recordingAudio().masterVolume(), 0.3f);
    Audio::SetVolume(7);
    EXPECT_EQ(Audio::volume(), 1);
    Audio::SetVolume(-1);
    EXPECT_EQ(Audio::volume(), 0);
    Audio::SetPause(true);
    EXPECT_TRUE(backend->recordingAudio().paused());
    EXPECT_TRUE(Audio::paused());
    Audio::SetVolume(0.3f);
    auto state = nlohmann::json::parse(Audio::ToJsonText());
    EXPECT_EQ(state["volume"].dump(), "0.3");
    EXPECT_EQ(state["paused"], true);
}
