// The OpenAL output heard through OpenAL Soft's "wave" backend, which mixes in real time into a file:
// music streamed without a gap for longer than its queued buffers last, an effect where it was
// started, silence while held and after a stop, and the master volume. Skipped where OpenAL Soft
// (or its wave backend) is absent.
#include <gmock/gmock.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/backend/openal/OpenAlAudioOut.h"
#include "engine/io/Log.h"
#include "support/RunGallop.h"
#include "support/SoundRecording.h"

namespace {

class OpenAlAudioOutTest : public ::testing::Test {
protected:
    // OpenAL Soft reads its configuration once, at the process's first device: one file for all.
    static void SetUpTestSuite() {
        dir = new TempDir();
        setenv("ALSOFT_CONF", WriteRecordingConfig(*dir / "alsoft.conf", *dir / "out.wav").c_str(), 1);
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    void SetUp() override {
        Log::Clear();
        Log::SetEcho(false);
        std::string why;
        out = OpenAlAudioOut::Open(&why);
        if (!out) GTEST_SKIP() << "OpenAL Soft's wave backend is not available here: " << why;
    }
    // Keeps the output topped up every 10 ms until its clock reads `until`.
    void RunUntil(double until) {
        while (out->clock() < until) {
            out->Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    SoundRecording Recording() {
        out.reset();  // the backend finishes the file when the device closes
        return SoundRecording(wav);
    }
    static TempDir* dir;
    std::string wav = *dir / "out.wav";
    std::unique_ptr<OpenAlAudioOut> out;
};

TempDir* OpenAlAudioOutTest::dir = nullptr;

}  // namespace

TEST_F(OpenAlAudioOutTest, MusicStreamsWithoutGapsEffectsSoundWhereStartedAndHeldOrStoppedIsSilence) {
    out->Play(1, "music_ride.ogg", true, 1);
    EXPECT_EQ(out->cachedClips(), 1u);
    RunUntil(0.5);
    const double coinAt = out->clock();
    out->Play(2, "coin.wav", false, 1);
    EXPECT_TRUE(out->IsPlaying(2));
    RunUntil(1.6);  // twice as long as the queue holds
    EXPECT_FALSE(out->IsPlaying(2)) << "a one-shot ends";
    EXPECT_EQ(out->voices(), 1) << "and lets its source go";
    EXPECT_TRUE(out->IsPlaying(1));

    const double heldAt = out->clock();
    out->SetPaused(true);
    out->Play(3, "coin.wav", false, 1);  // started while held: waits for the resume
    EXPECT_TRUE(out->IsPlaying(3));
    RunUntil(heldAt + 0.6);
    const double resumedAt = out->clock();
    out->SetPaused(false);
    RunUntil(resumedAt + 0.5);
    out->SetMasterVolume(0.25f);
    const double quietAt = out->clock();
    RunUntil(quietAt + 0.5);
    const double stoppedAt = out->clock();
    out->Stop(1);
    RunUntil(stoppedAt + 0.4);
    SoundRecording r = Recording();
    ASSERT_GT(r.seconds(), stoppedAt + 0.2) << "the recording is short";

    for (double t = 0.1; t + 0.05 < heldAt; t += 0.05)
        EXPECT_GT(r.LevelDb(t, t + 0.05), -40) << "a gap in the music at " << t << " s";
    EXPECT_GT(r.Presence(SoundRecording::Clip("coin.wav"), coinAt), 0.3) << "no coin at " << coinAt << " s";
    EXPECT_LT(r.Presence(SoundRecording::Clip("coin.wav"), coinAt + 0.7), 0.15)
        << "a coin where none was played";
    EXPECT_LT(r.LevelDb(heldAt + 0.1, resumedAt - 0.05), -90) << "sound while held";
    EXPECT_GT(r.Presence(SoundRecording::Clip("coin.wav"), resumedAt), 0.3)
        << "the held coin did not follow the resume";
    const double full = r.LevelDb(resumedAt + 0.05, quietAt), quiet = r.LevelDb(quietAt + 0.1, stoppedAt);
    EXPECT_NEAR(full - quiet, 12, 4) << "a quarter of the master volume is 12 dB down";
    EXPECT_LT(r.LevelDb(stoppedAt + 0.15, stoppedAt + 0.35), -90) << "sound after the stop";
}

TEST_F(OpenAlAudioOutTest, AClipThatCannotBeReadStaysSilentWithOneWarning) {
    out->Play(1, "no_such_sound.wav", false, 1);
    out->Play(2, "no_such_sound.wav", false, 1);
    EXPECT_FALSE(out->IsPlaying(1));
    EXPECT_EQ(out->voices(), 0);
    EXPECT_EQ(out->cachedClips(), 1u) << "the failure is remembered, not retried";
    int warnings = 0;
    for (const LogLine& line : Log::Lines())
        if (line.level == LogLevel::Warning && line.text.find("no_such_sound.wav") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1);
}
