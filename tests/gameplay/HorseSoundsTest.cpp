// The horse's sounds follow what the horse does: one hoof loop at a time, the loop of its pace, none
// standing or in the air; the jump and the landing once each; the neigh when the animator neighs.
#include <gmock/gmock.h>

#include "engine/backend/headless/RecordingAudioOut.h"
#include "engine/input/Input.h"
#include "engine/media/Audio.h"
#include "gameplay/HorseSounds.h"
#include "packages/horse/Animator.h"
#include "packages/horse/HorseController.h"
#include "packages/horse/HorseInput.h"
#include "support/EngineFixture.h"

namespace {

// Builds one horse by hand, without the gameplay scene, and drives it frame by frame through the
// input axis while a recording output stands in for the sound device. The tests then ask Audio
// which clips are playing now and which have been started since a given point. Input and the audio
// output are shared by the whole process, so both are set before the horse is built and put back
// afterwards.
class HorseSoundsTest : public EngineTest {
protected:
    static constexpr float kDt = 1.0f / 60.0f;
    RecordingAudioOut out;
    HorseSounds* sounds = nullptr;
    HorseController* horse = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        Input::Reset();
        AudioOut::SetCurrent(&out);
        RegisterComponent<HorseInput>("HorseInput");
        RegisterComponent<HorseController>("HorseController");
        RegisterComponent<Animator>("Animator");
        RegisterComponent<AudioSource>("AudioSource");
        RegisterComponent<HorseSounds>("HorseSounds");
        GameObject* root = GameObject::Create("Player");
        root->AddComponent<HorseInput>();
        horse = root->AddComponent<HorseController>();
        root->AddComponent<Animator>();
        sounds = root->AddComponent<HorseSounds>();
        // Each clip gets a child object of the horse, named after the clip, so switching the horse
        // off reaches all its sources. The "hooves_" prefix of the four loops is what Hooves()
        // selects by.
        auto source = [&](const char* clip, bool loop) {
            auto* s = GameObject::Create(clip, root)->AddComponent<AudioSource>();
            s->clip = clip, s->loop = loop, s->spatial = true;
            return Handle<AudioSource>(s);
        };
        sounds->walk = source("hooves_walk.wav", true);
        sounds->trot = source("hooves_trot.wav", true);
        sounds->canter = source("hooves_canter.wav", true);
        sounds->gallop = source("hooves_gallop.wav", true);
        sounds->jump = source("jump.wav", false);
        sounds->land = source("land.wav", false);
        sounds->neigh = source("neigh.ogg", false);
    }
    void TearDown() override {
        // `out` dies with the fixture, so the current output must stop pointing to it first.
        AudioOut::SetCurrent(nullptr);
        Input::Reset();
        EngineTest::TearDown();
    }
    // Adding 0.5 rounds to the nearest frame: 0.2 s is 12 frames even if the float division lands
    // just below 12. The throttle stays set after the return.
    static void Ride(float seconds, float throttle) {
        Input::SetAxis("Vertical", throttle);
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) {
            Input::NewFrame();
            Engine::Step(kDt);
        }
    }
    // Clips started since `from` clips had been.
    static std::vector<std::string> PlayedSince(size_t from) {
        // `from` is a count taken earlier and must not exceed the present size; unlike an
        // iterator, it stays valid while the list grows.
        const auto& all = Audio::PlayedClips();
        return {all.begin() + static_cast<long>(from), all.end()};
    }
    // The hoof loops playing now.
    std::vector<std::string> Hooves() const {
        std::vector<std::string> playing;
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        for (const std::string& clip : Audio::PlayingClips())
            if (clip.rfind("hooves_", 0) == 0) playing.push_back(clip);
        return playing;
    }
};

}  // namespace

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(HorseSoundsTest, TheHoofLoopFollowsThePaceAndFallsSilentStandingOrInTheAir) {
    Ride(0.2f, 0);
    EXPECT_THAT(Hooves(), IsEmpty()) << "standing";
    // The horse keeps its speed between calls, so the times add up: the checks fall after 0.3 s, 1
    // s and 2 s of full throttle.
    Ride(0.3f, 1);
    EXPECT_THAT(Hooves(), ElementsAre("hooves_walk.wav"));
    Ride(0.7f, 1);
    EXPECT_THAT(Hooves(), ElementsAre("hooves_trot.wav"));
    Ride(1.0f, 1);
    EXPECT_THAT(Hooves(), ElementsAre("hooves_canter.wav"));
    horse->StartSprint();
    Ride(1.0f, 1);
    EXPECT_THAT(Hooves(), ElementsAre("hooves_gallop.wav"));

    // Counted before the jump, so that the jump's own clip falls inside the list compared below.
    size_t before = Audio::PlayedClips().size();
    horse->Jump();
    // A single frame, so the loop has to stop as the horse leaves the ground and not some time
    // later.
    Ride(kDt, 1);
    EXPECT_THAT(Hooves(), IsEmpty()) << "in the air";
    Ride(1.0f, 1);
    // An exact list: the gallop appears once, on landing, so the loop isn't started afresh on each
    // frame.
    EXPECT_THAT(PlayedSince(before), ElementsAre("jump.wav", "land.wav", "hooves_gallop.wav"));

    before = Audio::PlayedClips().size();
    sounds->GetComponent<Animator>()->Play("Neigh");
    Ride(0.5f, 0);
    std::vector<std::string> neighing = PlayedSince(before);
    // Only the neigh is counted, because the horse slows down meanwhile and other hoof loops may
    // start. One start over 30 frames shows that it isn't repeated while the state lasts.
    EXPECT_EQ(std::count(neighing.begin(), neighing.end(), "neigh.ogg"), 1);

    sounds->gameObject()->SetActive(false);
    // No frame is stepped in between, so the silence must come from the switching off itself.
    EXPECT_THAT(Hooves(), IsEmpty()) << "the horse switched off";
}
