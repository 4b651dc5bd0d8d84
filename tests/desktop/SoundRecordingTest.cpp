// What a player hears on a ride, recorded: the game in a window under Xvfb with OpenAL Soft's
// "wave" backend, which mixes in real time into a file instead of a speaker. The scripted ride
// pauses and resumes (two clicks, silence between), then rides level 1: hooves, coins, a checkpoint,
// a hazard, the finish. Each sound the log says started must be in the recording at that time, and
// the pause must be silent. The house video's sound track is recorded the same way. Skipped with a
// message without Xvfb or OpenAL Soft.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <thread>

#include "engine/media/Texture.h"
#include "support/HouseAds.h"
#include "support/RunGallop.h"
#include "support/Sanitized.h"
#include "support/SoundRecording.h"
#include "support/TestHttpServer.h"
#include "support/XvfbDisplay.h"

namespace {

struct Heard {
    std::string what;  // a clip, or "held" / "resumed"
    double at = 0;     // seconds of the output
};

// "[info] Sound: coin.wav starts at 5.758 s" and "[info] Sound: held at 1.119 s".
std::vector<Heard> SoundLog(const std::string& err) {
    static const std::regex line(R"(Sound: (\S+)(?: \(loop\))? (?:starts )?at ([0-9.]+) s)");
    std::vector<Heard> all;
    std::istringstream in(err);
    for (std::string text; std::getline(in, text);)
        if (std::smatch m; std::regex_search(text, m, line)) all.push_back({m[1], std::stod(m[2])});
    return all;
}

std::vector<double> TimesOf(const std::vector<Heard>& log, const std::string& what) {
    std::vector<double> at;
    for (const Heard& h : log)
        if (h.what == what) at.push_back(h.at);
    return at;
}

}  // namespace

TEST(SoundRecordingTest, ARideSoundsInTheRecordingWhereTheLogSaysAndIsSilentWhilePaused) {
    XvfbDisplay display;
    if (!display.available()) GTEST_SKIP() << "sound recording skipped: " << display.reason();
    TempDir dir;
    const std::string wav = dir / "heard.wav";
    std::ifstream ride(std::string(GALLOP_TESTS_DIR) + "/scenarios/gameplay_ride.script");
    std::stringstream script;
    script
        << "frames 3\nwait 0.5\nclick TopBar/PauseButton\nwait 1\nclick pausePanel/ResumeButton\nwait 0.5\n"
        << ride.rdbuf();
    std::ofstream(dir / "ride.script") << script.str();
    GallopRun run = RunGallop({"--data-dir", dir / "data", "--offline", "--keep-log", "--config-url",
                               "http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort()) + "/x.json",
                               "--script", dir / "ride.script"},
                              "",
                              {{"DISPLAY", display.name()},
                               {"LIBGL_ALWAYS_SOFTWARE", "1"},
                               {"ASAN_OPTIONS", "detect_leaks=0"},
                               {"GALLOP_FIRST_SCENE", "GamePlay"},
                               {"ALSOFT_CONF", WriteRecordingConfig(dir / "alsoft.conf", wav)}});
    ASSERT_EQ(run.status, 0) << run.err;
    std::ifstream logFile(dir / "data/gallop.log");
    const std::string logText((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    if (logText.find("the game plays silent") != std::string::npos)
        GTEST_SKIP() << "sound recording skipped: OpenAL Soft's wave backend did not open";

    const std::vector<Heard> log = SoundLog(logText);
    SoundRecording heard(wav);
    auto presence = [&](const std::string& clip, double at) {
        return heard.Presence(SoundRecording::Clip(clip), at);
    };
    // The two clicks, and silence between them: the pause panel holds the music.
    std::vector<double> clicks = TimesOf(log, "click.wav"), held = TimesOf(log, "held"),
                        resumed = TimesOf(log, "resumed");
    ASSERT_EQ(clicks.size(), 2u) << logText;
    ASSERT_EQ(held.size(), 1u) << logText;
    ASSERT_EQ(resumed.size(), 1u) << logText;
    for (double at : clicks) EXPECT_GT(presence("click.wav", at), 0.3) << "no click at " << at << " s";
    // The recording may lag the log's clock by as much as Presence allows (0.2 s) when the machine
    // is busy, so the silence is measured from past the pause's own click and that lag.
    EXPECT_LT(heard.LevelDb(held[0] + 0.3, resumed[0] - 0.05), -90) << "sound while paused";
    EXPECT_GT(heard.LevelDb(held[0] - 0.4, held[0] - 0.05), -40) << "no music before the pause";

    // The ride: hooves at each change of pace, every coin, the checkpoints and the hazard.
    struct Expected {
        const char* clip;
        size_t count;
    };
    for (const Expected& e :
         {Expected{"coin.wav", 10}, Expected{"checkpoint.wav", 2}, Expected{"hit.wav", 1},
          Expected{"hooves_walk.wav", 1}, Expected{"hooves_trot.wav", 1}, Expected{"hooves_canter.wav", 1},
          Expected{"neigh.ogg", 1}, Expected{"complete.ogg", 1}}) {
        SCOPED_TRACE(e.clip);
        std::vector<double> times = TimesOf(log, e.clip);
        EXPECT_GE(times.size(), e.count) << logText;
        for (double at : times) EXPECT_GT(presence(e.clip, at), 0.3) << "not heard at " << at << " s";
    }
    // Nothing sounds like a coin where none was picked up: between the pause and the first coin.
    std::vector<double> coins = TimesOf(log, "coin.wav");
    ASSERT_FALSE(coins.empty()) << logText;
    EXPECT_LT(presence("coin.wav", (resumed[0] + coins[0]) / 2), 0.2);
    // And the ride is heard throughout, from the resume to the finish (where the music stops).
    const double neigh = TimesOf(log, "neigh.ogg").at(0), fanfare = TimesOf(log, "complete.ogg").at(0);
    for (double t = resumed[0] + 0.1; t + 0.25 < neigh; t += 0.25)
        EXPECT_GT(heard.LevelDb(t, t + 0.25), -40) << "silence in the ride at " << t << " s";
    EXPECT_GT(heard.LevelDb(fanfare, fanfare + 1), -30) << "the fanfare is faint";
}

namespace {

// How far each screenshot's picture differs from the other's inside `r`: the share of pixels changed.
double ChangedShare(const Texture& a, const Texture& b, const nlohmann::json& printedRect) {
    const auto r = printedRect["rect"];
    const int x0 = r[0], y0 = static_cast<int>(float(r[1]) + float(r[3]) * 0.2f), x1 = x0 + int(r[2]),
              y1 = int(float(r[1]) + float(r[3]));
    double changed = 0, pixels = 0;
    for (int y = std::max(0, y0); y < std::min(y1, a.height()); ++y)
        for (int x = std::max(0, x0); x < std::min(x1, a.width()); ++x, ++pixels) {
            const uint8_t* p = &a.pixels()[(static_cast<size_t>(y) * a.width() + x) * 4];
            const uint8_t* q = &b.pixels()[(static_cast<size_t>(y) * b.width() + x) * 4];
            changed += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24;
        }
    return pixels ? changed / pixels : 0;
}

}  // namespace

// The house video's own sound: two promoted games, each video two seconds of a moving test picture
// over a steady 1 kHz tone. While a video plays the recording holds the tone and nothing else (the
// menu's music is held by the video); its end hands over to the next game's video, still heard;
// once its close button stops it the tone is gone and the menu's music is back.
TEST(SoundRecordingTest, TheHouseVideosTrackIsHeardWhileItPlaysAloneAndNotOnceItIsClosed) {
    // Under the sanitizers a window's frames can outlast the second of sound fed ahead, again and
    // again, so what the recording holds says more about the machine than the game; the fed path
    // itself is checked there by VideoSoundTest.
    if (kSanitizedBuild) GTEST_SKIP() << "the video's recording is checked in the unsanitized suite";
    XvfbDisplay display;
    if (!display.available()) GTEST_SKIP() << "sound recording skipped: " << display.reason();
    std::ifstream file(GALLOP_TEST_VIDEO_TONE, std::ios::binary);
    if (!file) GTEST_SKIP() << "no test video (ffmpeg could not make it)";
    const std::string video{std::istreambuf_iterator<char>(file), {}};
    TempDir dir;
    const std::string wav = dir / "heard.wav";
    TestHttpServer server;
    const std::string meta = ServePromotedGames(server, video);
    nlohmann::json first, picture, closeButton, next, closed;
    {
        GallopSession game(
            {"--data-dir", dir / "data", "--keep-log", "--config-url", meta, "--dt", "0.05", "--script", "-"},
            {{"DISPLAY", display.name()},
             {"LIBGL_ALWAYS_SOFTWARE", "1"},
             {"ASAN_OPTIONS", "detect_leaks=0"},
             {"ALSOFT_CONF", WriteRecordingConfig(dir / "alsoft.conf", wav)}});
        ASSERT_TRUE(WaitForHouseAds(game)) << "the house ads were not downloaded";
        game.Send("wait 1");  // the ad objects come on 3 s after the start
        game.Send("click menuPanel/MoreGamesButton");
        game.Send("frames 3");
        first = game.Ask("print ads");
        picture = game.Ask("print rect HouseVideo/Ad/videoTexture");
        closeButton = game.Ask("print rect HouseVideo/Ad/closeButton");
        game.Send("screenshot " + dir / "video.png");
        game.Send("wait 0.5");
        game.Send("screenshot " + dir / "video-later.png");
        // Into the second game's video: the first one ends when its sound has been heard to the end,
        // which a slow frame (a screenshot) can put off a little.
        for (int i = 0; i < 50 && next.dump().find("\"Beta\"") == std::string::npos; ++i) {
            game.Send("wait 0.2");
            next = game.Ask("print ads");
        }
        game.Send("wait 0.5");
        ASSERT_TRUE(closeButton.contains("rect")) << closeButton;
        for (const char* step : {" down", " up"}) {
            game.Send(
                "pointer " +
                std::to_string(float(closeButton["rect"][0]) + float(closeButton["rect"][2]) / 2) + " " +
                std::to_string(float(closeButton["rect"][1]) + float(closeButton["rect"][3]) / 2) + step);
            game.Send("frames 1");
        }
        game.Send("wait 0.5");
        closed = game.Ask("print ads");
        // The output records on in real time while the game waits for its next line: the menu's
        // music queued, then nothing.
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        game.Send("quit");
        ASSERT_EQ(game.Finish(), 0);
    }

    std::ifstream logFile(dir / "data/gallop.log");
    const std::string logText((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    if (logText.find("the game plays silent") != std::string::npos)
        GTEST_SKIP() << "sound recording skipped: OpenAL Soft's wave backend did not open";
    EXPECT_EQ(first["house"]["video"], (nlohmann::json{{"up", true}, {"game", "Alpha"}}));
    EXPECT_EQ(next["house"]["video"], (nlohmann::json{{"up", true}, {"game", "Beta"}}))
        << "the end of a video hands over to the next game's";
    EXPECT_EQ(closed["house"]["video"]["up"], false);

    // "[info] Sound: fed sound opens at 9.402 s", "... stops at 11.410 s".
    std::vector<double> opens, stops;
    static const std::regex fedLine(R"(Sound: fed sound (opens|stops) at ([0-9.]+) s)");
    for (auto m = std::sregex_iterator(logText.begin(), logText.end(), fedLine); m != std::sregex_iterator();
         ++m)
        ((*m)[1] == "opens" ? opens : stops).push_back(std::stod((*m)[2]));
    ASSERT_EQ(opens.size(), 2u) << logText;
    ASSERT_EQ(stops.size(), 2u) << logText;
    // The tone is -12 dBFS at its peak, -3 dB on each side, and the house video's player plays it at
    // 0.6: -22.4 dB. A frame slower than the second fed ahead (a loaded machine) leaves a gap and
    // puts the end off, so the windows are counted rather than each required.
    SoundRecording heard(wav);
    struct Played {
        int windows = 0, toned = 0;
    };
    auto playedBetween = [&](double from, double to) {
        Played p;
        for (double at = from + 0.1; at + 0.3 < to; at += 0.2, ++p.windows) {
            SoundRecording::Tone tone = heard.ToneOf(1000, at, at + 0.2);
            if (std::abs(tone.levelDb + 22.4) > 2) continue;  // a gap, or its edge
            ++p.toned;
            EXPECT_LT(tone.restDb, -50) << "something else heard with the video at " << at << " s";
        }
        return p;
    };
    EXPECT_GE(stops[0] - opens[0], 1.95) << "the first video ended before its sound";
    const Played firstVideo = playedBetween(opens[0], stops[0]),
                 secondVideo = playedBetween(opens[1], stops[1]);
    // (The two screenshots' frames fall in the first video, and may outlast what was fed ahead.)
    EXPECT_GE(firstVideo.toned * 0.2, 1.4) << "the first video's two seconds of tone were not heard";
    EXPECT_GE(secondVideo.toned, secondVideo.windows * 0.7) << "the next game's video came and went";
    const double after = stops[1] + 0.2;
    ASSERT_GT(heard.seconds(), after + 0.9) << "the recording ends too soon";
    EXPECT_LT(heard.ToneOf(1000, after, after + 0.9).levelDb, -60) << "the track sounds on after the close";
    EXPECT_GT(heard.LevelDb(after, after + 0.4), -40) << "the menu's music did not come back";

    std::string error;
    auto a = Texture::LoadFile(dir / "video.png", &error),
         b = Texture::LoadFile(dir / "video-later.png", &error);
    ASSERT_TRUE(a && b) << error;
    ASSERT_TRUE(picture.contains("rect")) << picture;
    EXPECT_GT(ChangedShare(*a, *b, picture), 0.002) << "the picture did not move with the sound";
}
