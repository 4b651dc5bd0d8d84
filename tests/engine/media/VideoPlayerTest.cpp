// The video player: real decoding of a 3-second file, its end event at the stream's real end, and a
// file that does not decode.
#include <gmock/gmock.h>

#include "engine/io/File.h"
#include "engine/media/Texture.h"
#include "engine/media/VideoPlayer.h"
#include "engine/scene/Registry.h"
#include "support/EngineFixture.h"
#include "support/RunGallop.h"

namespace {

// Counts the end events it hears.
class EndCounter : public Component {
public:
    int ends = 0;
    static void Register(ClassBinder<EndCounter>&) {}
    void Ended() { ++ends; }
};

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

TEST_F(VideoPlayerTest, AFileThatDoesNotDecodeIsLoggedAndNeverEnds) {
    TempDir dir;
    File::WriteAllText(dir / "broken.mp4", "video of Alpha");
    for (const std::string& url : {dir / "broken.mp4", dir / "missing.mp4"}) {
        SCOPED_TRACE(url);
        Log::Clear();
        player->url = url;
        player->Play();
        EXPECT_FALSE(player->isPlaying());
        Frames(100, 0.05f);
        EXPECT_EQ(counter->ends, 0);
        bool logged = false;
        for (const LogLine& l : Log::Lines())
            logged = logged ||
                     (l.level == LogLevel::Error && l.text.starts_with("VideoPlayer: cannot play \"" + url));
        EXPECT_TRUE(logged);
    }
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
