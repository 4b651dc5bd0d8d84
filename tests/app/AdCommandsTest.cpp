// The runner's network and ad commands on the ad demo scene: what they change and how they refuse.
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "support/JsonLines.h"
#include "support/RunGallop.h"
#include "support/TestHttpServer.h"

using json = nlohmann::json;
using ::testing::HasSubstr;

namespace {

// Runs the game headless on the AdsDemo scene with a script on standard input, then checks its
// JSON output, exit status and error text. The config URL points at a port nobody serves, so the
// built-in document applies and the script's own commands make the changes. The caller owns the
// data folder, which must outlive the run, and `extra` adds flags such as --offline.
GallopRun Script(const std::string& text, const TempDir& data, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {
        "--headless",
        "--data-dir",
        data.path(),
        "--config-url",
        "http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort()) + "/x",
        "--script",
        "-"};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunGallop(args, text,
                     {{"GALLOP_SCENE_DIR", std::string(GALLOP_TESTS_DIR) + "/scenarios/scenes"},
                      {"GALLOP_FIRST_SCENE", "AdsDemo"}});
}

}  // namespace

TEST(AdCommandsTest, FillSwitchesAndTheNetworkDecideWhatLoadsAndWhoServes) {
    TempDir data;
    // No interstitial fill: the request goes to the house ads, which the built-in document has off.
    GallopRun run = Script(
        "ad fill interstitial off\nwait 4.5\nad place canShowAdOnMenuPlayButton on network\nclick "
        "PlayButton\nframes 2\nprint ads\n"
        "ad fill interstitial on\nwait 2.5\nnet off\nclick PlayButton\nframes 2\nprint ads\n"
        "net on\nclick PlayButton\nframes 2\nprint ads\nad reward\nframes 2\nprint ads\n",
        data);
    ASSERT_EQ(run.status, 0) << run.err;
    auto lines = JsonLines(run.out);
    // One object per `print ads`, in script order. The size is asserted first because the checks
    // below index into the list.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["interstitial"]["loaded"], false);
    EXPECT_EQ(lines[0]["interstitial"]["shows"], 0);
    // The click made offline neither shows the loaded ad nor uses it up, so the click after `net
    // on` can show it without another wait. `ad reward` then ends that ad, which is why the last
    // line has nothing showing.
    EXPECT_EQ(lines[1]["interstitial"]["loaded"], true) << "the SDK's retry loaded it";
    EXPECT_EQ(lines[1]["interstitial"]["shows"], 0) << "offline: not shown";
    EXPECT_EQ(lines[2]["interstitial"]["showing"], true);
    EXPECT_EQ(lines[3]["interstitial"]["showing"], false);
}

TEST(AdCommandsTest, OfflineFromTheStartNothingLoads) {
    TempDir data;
    GallopRun run = Script("wait 5\nprint ads\nnet on\nwait 3\nprint ads\n", data, {"--offline"});
    ASSERT_EQ(run.status, 0) << run.err;
    auto lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["interstitial"]["loaded"], false);
    EXPECT_EQ(lines[0]["appopen"]["loaded"], false);
    // Five seconds offline load nothing, and no command asks for a load afterwards: three seconds
    // with the network back are enough for the retry.
    EXPECT_EQ(lines[1]["interstitial"]["loaded"], true) << "retried once the network is back";
}

TEST(AdCommandsTest, BadUsesFailNamingTheLine) {
    struct Case {
        const char* script;
        const char* message;
    };
    for (Case c : {Case{"ad close\n", "script:1: ad close: no full-screen ad is showing"},
                   Case{"frames 1\nad reward\n", "script:2: ad reward: no full-screen ad is showing"},
                   Case{"ad fail-open\n", "ad fail-open: no full-screen ad is showing"},
                   Case{"ad fill video on\n", "usage: ad fill interstitial|rewarded|banner|appopen on|off"},
                   Case{"ad fill banner maybe\n", "usage: ad fill"},
                   Case{"net sometimes\n", "usage: net on|off"}, Case{"print ads now\n", "usage: print ads"},
                   Case{"ad place canShowAdOnNowhere on\n", "ad place: no place 'canShowAdOnNowhere'"},
                   Case{"ad place canShowAdOnHomeButton on somebody\n", "usage: ad place PLACE on|off"}}) {
        SCOPED_TRACE(c.script);
        // A new folder for each case, so no run starts from what the one before it saved.
        TempDir data;
        GallopRun run = Script(c.script, data);
        EXPECT_EQ(run.status, 2);
        EXPECT_THAT(run.err, HasSubstr(c.message));
    }
}
