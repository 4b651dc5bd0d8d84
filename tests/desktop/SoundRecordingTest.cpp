// What a player hears on a ride, recorded: the game in a window under Xvfb with OpenAL Soft's
// "wave" backend, which mixes in real time into a file instead of a speaker. The scripted ride
// pauses and resumes (two clicks, silence between), then rides level 1: hooves, coins, a checkpoint,
// a hazard, the finish. Each sound the log says started must be in the recording at that time, and
// the pause must be silent. Skipped with a message without Xvfb or OpenAL Soft.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "support/RunGallop.h"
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
