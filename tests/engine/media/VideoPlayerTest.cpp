// The video player: real decoding of a 3-second file, its end event at the stream's real end, a file
// that does not decode, the pixel caps, FFmpeg's messages in the log and a missing video plug-in.
#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <map>

#include "engine/Engine.h"
#include "engine/io/File.h"
#include "engine/media/Audio.h"
#include "engine/media/AudioOut.h"
#include "engine/media/Texture.h"
#include "engine/media/VideoDecoder.h"
#include "engine/media/VideoPlayer.h"
#include "engine/media/VideoPlugin.h"
#include "engine/scene/Registry.h"
#include "support/EngineFixture.h"
#include "support/RunGallop.h"

namespace {

// Counts the end and error events it hears.
class EndCounter : public Component {
public:
    int ends = 0;
    int errors = 0;
    static void Register(ClassBinder<EndCounter>&) {}
    void Ended() { ++ends; }
    void Failed() { ++errors; }
};

// Log lines of `level` that start with `prefix`.
int LinesStartingWith(LogLevel level, const std::string& prefix) {
    int n = 0;
    for (const LogLine& l : Log::Lines()) n += l.level == level && l.text.starts_with(prefix);
    return n;
}

class VideoPlayerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (video_.empty())
            GTEST_SKIP() << "ffmpeg could not make the test video (scripts/deps.sh installs it)";
        RegisterComponent<VideoPlayer>("VideoPlayer");
        RegisterComponent<EndCounter>("EndCounter");
        GameObject* o = GameObject::Create("Player");
        player = o->AddComponent<VideoPlayer>();
        counter = o->AddComponent<EndCounter>();
        player->loopPointReached.Add(counter, &EndCounter::Ended);
        player->errorReceived.Add(counter, &EndCounter::Failed);
        image = GameObject::Create("videoTexture")->AddComponent<RawImage>();
        player->targetImage = Handle<RawImage>(image);
    }
    // A 3-second, 30-frames-a-second test pattern made at build time (tests/CMakeLists.txt).
    const std::string video_ = GALLOP_TEST_VIDEO;
    VideoPlayer* player = nullptr;
    EndCounter* counter = nullptr;
    RawImage* image = nullptr;
};

}  // namespace

TEST_F(VideoPlayerTest, TheEndEventComesAtTheRealEndOfTheStream) {
    player->url = video_;
    player->Play();
    EXPECT_TRUE(player->isPlaying());
    EXPECT_NEAR(player->length(), 3.0, 0.05);
    Frames(59, 0.05f);  // 2.95 s
    EXPECT_EQ(counter->ends, 0);
    EXPECT_TRUE(player->isPlaying());
    Frames(1, 0.05f);  // 3.0 s
    Frames(1, 0.05f);
    EXPECT_EQ(counter->ends, 1);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->framesShown(), 90) << "every frame of the file was decoded";
    ASSERT_TRUE(image->texture);
    EXPECT_EQ(image->texture->width(), 640);
    Frames(20, 0.05f);
    EXPECT_EQ(counter->ends, 1) << "one end per playing";
}

TEST_F(VideoPlayerTest, GameTimePacingStandsStillWhilePausedUnlessRealTimeIsAsked) {
    player->url = "file://" + video_;
    player->Play();
    Time::SetTimeScale(0);
    Frames(80, 0.05f);
    EXPECT_EQ(counter->ends, 0);
    player->realTime = true;
    Frames(61, 0.05f);
    EXPECT_EQ(counter->ends, 1);
}

TEST_F(VideoPlayerTest, AFileThatDoesNotOpenIsLoggedAndRaisesAnErrorButNoEnd) {
    TempDir dir;
    File::WriteAllText(dir / "broken.mp4", "video of Alpha");
    // The first half of a real file: its index (at the end) is missing.
    const std::string whole = File::ReadAllText(video_);
    File::WriteAllText(dir / "truncated.mp4", whole.substr(0, whole.size() / 2));
    int errors = 0;
    for (const std::string& url : {dir / "broken.mp4", dir / "missing.mp4", dir / "truncated.mp4"}) {
        SCOPED_TRACE(url);
        Log::Clear();
        player->url = url;
        player->Play();
        EXPECT_FALSE(player->isPlaying());
        EXPECT_EQ(counter->errors, ++errors) << "the error is raised once, at once";
        Frames(100, 0.05f);
        EXPECT_EQ(counter->ends, 0);
        EXPECT_EQ(counter->errors, errors);
        EXPECT_EQ(LinesStartingWith(LogLevel::Error, "VideoPlayer: cannot play \"" + url), 1);
    }
}

TEST_F(VideoPlayerTest, FfmpegsWarningsAndErrorsGoToTheGamesLog) {
    TempDir dir;
    const std::string whole = File::ReadAllText(video_);
    File::WriteAllText(dir / "truncated.mp4", whole.substr(0, whole.size() / 2));
    Log::Clear();
    player->url = dir / "truncated.mp4";
    player->Play();
    // The demuxer's own complaint about the missing index, through the log rather than stderr.
    EXPECT_GE(LinesStartingWith(LogLevel::Error, "FFmpeg: "), 1);
    for (const LogLine& l : Log::Lines()) EXPECT_FALSE(l.text.ends_with("\n")) << l.text;
}

TEST_F(VideoPlayerTest, AVideoPastThePixelCapIsRefusedFromItsHeaderAndALargeOneScaledDown) {
    struct Case {
        const char* video;
        bool plays;
        int width, height;  // of the texture shown
    };
    for (const Case& c : {Case{GALLOP_TEST_VIDEO_LARGE, true, 1280, 720},     // 1600 x 900, shape kept
                          Case{GALLOP_TEST_VIDEO_OVERSIZED, false, 0, 0}}) {  // 2048 x 1088
        SCOPED_TRACE(c.video);
        Log::Clear();
        counter->errors = 0;
        image->texture.reset();
        player->url = c.video;
        player->Play();
        EXPECT_EQ(player->isPlaying(), c.plays);
        EXPECT_EQ(counter->errors, c.plays ? 0 : 1);
        Frames(2, 0.05f);
        if (c.plays) {
            ASSERT_TRUE(image->texture);
            EXPECT_EQ(image->texture->width(), c.width);
            EXPECT_EQ(image->texture->height(), c.height);
            EXPECT_LE(int64_t{image->texture->width()} * image->texture->height(),
                      VideoDecoder::maxTexturePixels);
        } else {
            EXPECT_FALSE(image->texture) << "no frame was decoded";
            EXPECT_EQ(LinesStartingWith(LogLevel::Error,
                                        "VideoPlayer: cannot play \"" + std::string(c.video) +
                                            "\": video of 2048x1088 exceeds the cap of 2073600 pixels"),
                      1);
        }
    }
}

TEST_F(VideoPlayerTest, WithoutThePluginVideosAreUnavailableSaidOnceAndNothingBreaks) {
    TempDir dir;
    struct Restore {
        ~Restore() { VideoPlugin::SetPathForTests(""); }
    } restore;
    Log::Clear();
    VideoPlugin::SetPathForTests(dir / "gallop-video.so");
    for (int i = 0; i < 3; ++i) {
        player->url = video_;
        player->Play();
        EXPECT_FALSE(player->isPlaying());
        Frames(10, 0.05f);
    }
    VideoPlugin::SetPathForTests("");
    EXPECT_EQ(counter->errors, 3) << "each video is treated as no video";
    EXPECT_EQ(counter->ends, 0);
    EXPECT_EQ(LinesStartingWith(LogLevel::Warning, "Video playback is unavailable: "), 1);
    EXPECT_EQ(Log::Lines().size(), 1u) << "one line for the whole run";
    player->Play();
    EXPECT_TRUE(player->isPlaying()) << "found again beside the tests";
}

TEST_F(VideoPlayerTest, StoppingOrHidingThePlayerEndsPlaybackWithoutAnEndEvent) {
    player->url = video_;
    player->Play();
    Frames(10, 0.05f);
    player->gameObject()->SetActive(false);
    EXPECT_FALSE(player->isPlaying());
    player->gameObject()->SetActive(true);
    Frames(80, 0.05f);
    EXPECT_EQ(counter->ends, 0);
}

TEST_F(VideoPlayerTest, ALoopingPlayerStartsAgainAfterEachEnd) {
    player->url = video_;
    player->isLooping = true;
    player->Play();
    Frames(125, 0.05f);
    EXPECT_EQ(counter->ends, 2);
    EXPECT_TRUE(player->isPlaying());
}

namespace {

// An output that takes fed sound: keeps every frame fed per source, and hears as far as the test says.
class FedAudioOut : public AudioOut {
public:
    std::map<int, std::vector<int16_t>> fed;  // open sources and what they were given
    std::map<int, float> volumes;
    std::map<int, bool> ignoresPause;
    std::vector<int> stopped;
    int channels = 0, rate = 0;
    double heard = 0;  // seconds every fed source has played

    void Play(int, const std::string&, bool, float) override {}
    void Stop(int source) override {
        if (fed.erase(source)) stopped.push_back(source);
    }
    void SetSourceVolume(int source, float volume) override { volumes[source] = volume; }
    void SetMasterVolume(float) override {}
    void SetPaused(bool p) override { paused = p; }
    bool IsPlaying(int source) const override { return fed.count(source) > 0; }
    // What a real output plays out loud: every source, or under the global pause only those that
    // play through it.
    bool Audible(int source) const {
        auto it = ignoresPause.find(source);
        return fed.count(source) && (!paused || (it != ignoresPause.end() && it->second));
    }
    bool paused = false;
    void SetIgnoresPause(int source, bool ignores) override { ignoresPause[source] = ignores; }
    bool OpenFed(int source, int c, int r, float volume) override {
        fed[source].clear();
        channels = c, rate = r, volumes[source] = volume;
        return true;
    }
    void Feed(int source, const int16_t* frames, size_t count) override {
        if (fed.count(source)) fed[source].insert(fed[source].end(), frames, frames + count * channels);
    }
    double Given(int source) const {
        auto it = fed.find(source);
        return it == fed.end() ? 0 : static_cast<double>(it->second.size() / channels) / rate;
    }
    double FedHeard(int source) const override { return std::min(heard, Given(source)); }
    double FedAhead(int source) const override { return Given(source) - FedHeard(source); }
    int mixRate() const override { return 48000; }
};

class VideoSoundTest : public VideoPlayerTest {
protected:
    void SetUp() override {
        VideoPlayerTest::SetUp();
        if (IsSkipped()) return;
        AudioOut::SetCurrent(&out);
        player->url = GALLOP_TEST_VIDEO_TONE;  // 2 s of testsrc over a steady 1 kHz tone at -12 dBFS
        player->realTime = true;
    }
    void TearDown() override {
        AudioOut::SetCurrent(nullptr);
        VideoPlayerTest::TearDown();
    }
    int Source() const { return out.fed.empty() ? 0 : out.fed.begin()->first; }
    FedAudioOut out;
};

}  // namespace

TEST_F(VideoSoundTest, TheTrackIsFedAheadOfWhatIsHeardAtTheOutputsRateAndThePictureFollowsIt) {
    player->Play();
    Frames(1, 0.05f);
    ASSERT_TRUE(player->soundPlaying());
    ASSERT_EQ(out.fed.size(), 1u);
    const int source = Source();
    EXPECT_EQ(out.channels, 2);
    EXPECT_EQ(out.rate, 48000) << "converted to the output's own rate";
    EXPECT_TRUE(out.ignoresPause[source]) << "the video holds the game's sounds, not its own";
    EXPECT_GE(out.FedAhead(source), 0.9);
    EXPECT_LT(out.FedAhead(source), 1.2) << "decoded as it is needed, not whole";
    EXPECT_DOUBLE_EQ(player->time(), 0) << "nothing heard yet: the picture waits for the sound";

    // The picture goes where the sound is, whatever the frame's time step says.
    for (double heard : {0.3, 0.8}) {
        out.heard = heard;
        Frames(1, 0.05f);
        EXPECT_NEAR(player->time(), heard, 1e-6);
        EXPECT_NEAR(player->framesShown(), heard * 30 + 1, 1.01);
        EXPECT_GE(out.FedAhead(source), 0.9) << "kept topped up";
    }
    // What was fed is the file's tone: 1 kHz (two zero crossings a millisecond), its mono peak of a
    // quarter of full scale on both sides at -3 dB each.
    const std::vector<int16_t>& pcm = out.fed[source];
    const size_t frames = pcm.size() / 2, from = 4800;  // past the encoder's lead-in
    ASSERT_GT(frames, from + 48000);
    int crossings = 0;
    double sum = 0;
    for (size_t i = from; i < from + 48000; ++i) {
        crossings += (pcm[2 * i] < 0) != (pcm[2 * i + 2] < 0);
        sum += double(pcm[2 * i]) * pcm[2 * i];
        ASSERT_EQ(pcm[2 * i], pcm[2 * i + 1]) << "frame " << i;
    }
    EXPECT_NEAR(crossings, 2000, 4);
    EXPECT_NEAR(std::sqrt(sum / 48000) / 32768, 0.25 / 2, 0.01);
}

TEST_F(VideoSoundTest, ItsVolumeAndTheSoundSwitchReachTheTrackAndItsSourceGoesAtTheEndOnStopAndWhenHidden) {
    player->Play();
    Frames(1, 0.05f);
    const int source = Source();
    EXPECT_FLOAT_EQ(out.volumes[source], 1);
    Audio::SetSoundOn(false);
    Frames(1, 0.05f);
    EXPECT_FLOAT_EQ(out.volumes[source], 0) << "the settings' Sound switch holds the video too";
    Audio::SetSoundOn(true);
    Frames(1, 0.05f);
    EXPECT_FLOAT_EQ(out.volumes[source], 1);
    player->volume = 0.6f;
    Frames(1, 0.05f);
    EXPECT_FLOAT_EQ(out.volumes[source], 0.6f) << "the player's own volume";

    // Heard to its end: the picture runs out by its own clock and the track's source is let go.
    for (int i = 0; i < 40 && counter->ends == 0; ++i) {
        out.heard += 0.1;
        Frames(1, 0.05f);
    }
    EXPECT_EQ(counter->ends, 1);
    EXPECT_EQ(player->framesShown(), 60);
    EXPECT_FALSE(player->soundPlaying());
    EXPECT_THAT(out.stopped, ::testing::ElementsAre(source));

    struct Case {
        const char* what;
        std::function<void()> close;
    };
    const Case cases[] = {{"Stop", [&] { player->Stop(); }},
                          {"its object hidden", [&] { player->gameObject()->SetActive(false); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player->gameObject()->SetActive(true);
        out.stopped.clear();
        out.heard = 0;
        player->Play();
        Frames(2, 0.05f);
        ASSERT_TRUE(player->soundPlaying());
        c.close();
        EXPECT_FALSE(player->soundPlaying());
        EXPECT_EQ(out.stopped.size(), 1u);
        EXPECT_TRUE(out.fed.empty()) << "nothing left open at the output";
    }
}

// A window that loses the focus holds the game's sounds; the video's track, which plays through the
// pause the video itself puts on the game, is held with them, and its picture stands still. Back in
// focus both go on from where they stood.
TEST_F(VideoSoundTest, OutOfFocusTheTrackIsHeldWithTheGamesSoundsAndThePictureStandsStill) {
    player->Play();
    out.heard = 0.5;
    Frames(2, 0.05f);
    const int source = Source();
    ASSERT_TRUE(out.Audible(source));
    const double at = player->time();
    const int shown = player->framesShown();

    Engine::SetFocus(false);
    Frames(1, 0.05f);
    EXPECT_TRUE(out.paused) << "the game's sounds are held";
    EXPECT_FALSE(out.Audible(source)) << "the video's track plays on out of focus";
    const double fedAhead = out.FedAhead(source);
    Frames(20, 0.05f);
    EXPECT_DOUBLE_EQ(player->time(), at);
    EXPECT_EQ(player->framesShown(), shown) << "the picture runs on out of focus";
    EXPECT_DOUBLE_EQ(out.FedAhead(source), fedAhead) << "nothing more decoded while it stands";

    Engine::SetFocus(true);
    out.heard = 0.8;
    Frames(1, 0.05f);
    EXPECT_TRUE(out.Audible(source));
    EXPECT_NEAR(player->time(), 0.8, 1e-6) << "the picture follows the track again";
    EXPECT_GT(player->framesShown(), shown);
}

// A video without a track, out of focus: its real-time clock stands too.
TEST_F(VideoPlayerTest, OutOfFocusAVideoPacedByRealTimeStandsStill) {
    player->url = video_;
    player->realTime = true;
    player->Play();
    Frames(10, 0.05f);
    const int shown = player->framesShown();
    Engine::SetFocus(false);
    Frames(80, 0.05f);  // longer than the video
    EXPECT_EQ(player->framesShown(), shown);
    EXPECT_EQ(counter->ends, 0);
    Engine::SetFocus(true);
    Frames(60, 0.05f);
    EXPECT_EQ(counter->ends, 1) << "played to its end once back in focus";
}

TEST_F(VideoPlayerTest, WithoutAnOutputForFedSoundAVideoWithATrackPlaysSilentByItsClock) {
    player->url = GALLOP_TEST_VIDEO_TONE;
    player->Play();
    Frames(39, 0.05f);
    EXPECT_FALSE(player->soundPlaying()) << "the silent output takes no fed sound";
    EXPECT_EQ(counter->ends, 0);
    Frames(2, 0.05f);
    EXPECT_EQ(counter->ends, 1) << "ended at 2 s of game time, as a silent video does";
    EXPECT_EQ(player->framesShown(), 60);
}
