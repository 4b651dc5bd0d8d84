// The video player: real decoding of a 3-second file, its end event at the stream's real end, a file
// that does not decode, the pixel caps, FFmpeg's messages in the log and a missing video plug-in.
#include <gmock/gmock.h>

#include "engine/io/File.h"
#include "engine/media/Texture.h"
#include "engine/media/VideoDecoder.h"
#include "engine/media/VideoPlayer.h"
#include "engine/scene/Registry.h"
#include "engine/media/VideoPlugin.h"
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
    Time::timeScale = 0;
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
