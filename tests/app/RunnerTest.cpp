// The executable and its scripted runner, end to end on the demo scene.
#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/JsonLines.h"
#include "support/RunGallop.h"
#include "support/TestHttpServer.h"

using json = nlohmann::json;
using ::testing::HasSubstr;

namespace {

// Starts the game as a separate process for each check and judges it from outside, by exit status,
// standard output and standard error. DemoEnv points the run at the test scenes, and Script feeds
// commands through standard input; tests that need another scene, a script file or bare arguments
// call RunGallop themselves. Print output comes back as JSON lines, while a refused command or
// option shows as status 2 with a message. A TempDir holds the saved state, so two runs share
// progress only when they are given the same one.
std::map<std::string, std::string> DemoEnv() {
    return {{"GALLOP_SCENE_DIR", std::string(GALLOP_TESTS_DIR) + "/scenarios/scenes"},
            {"GALLOP_FIRST_SCENE", "Demo"}};
}

// Runs `text` on the Demo scene. The `-` after --script makes the game read its commands from
// standard input, and `extra` goes last, so a case can add options without repeating the common
// ones.
GallopRun Script(const std::string& text, const TempDir& data, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--headless", "--data-dir", data.path(), "--script", "-"};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunGallop(args, text, DemoEnv());
}

}  // namespace

TEST(RunnerTest, DemoScriptDrivesTheWidgetsAndPrintsOneJsonLinePerPrint) {
    TempDir data;
    // The script comes from a file here, so standard input is left empty.
    GallopRun run = RunGallop({"--headless", "--data-dir", data.path(), "--script",
                               std::string(GALLOP_TESTS_DIR) + "/scenarios/demo.script"},
                              "", DemoEnv());
    ASSERT_EQ(run.status, 0) << run.err;
    auto lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 4u) << run.out;
    EXPECT_EQ(lines[0]["scene"], "Demo");
    EXPECT_EQ(lines[0]["timeScale"], 1.0);
    EXPECT_THAT(lines[0]["active"].dump(), HasSubstr("\"Canvas/menuPanel/PlayButton\""));
    // The list holds active objects only, so a panel that is still closed must be missing from it.
    EXPECT_THAT(lines[0]["active"].dump(), ::testing::Not(HasSubstr("settingsPanel")));
    EXPECT_EQ(lines[1]["path"], "Canvas/menuPanel/progressBar");
    EXPECT_EQ(lines[1]["fill"], 0.1);  // shortest float text, not 0.10000000149
    EXPECT_EQ(lines[2]["fill"], 0.75);
    EXPECT_EQ(lines[3]["fill"], 0.25);
}

// The second `print scene` stands after `quit` and must not run; if it did, there would be two
// lines.
TEST(RunnerTest, FramesPrintSceneQuitPrintsExactlyOneLineAndExitsZero) {
    TempDir data;
    GallopRun run = Script("frames 3\nprint scene\nquit\nprint scene\n", data);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(JsonLines(run.out).size(), 1u);
    // Counted on the raw text as well, so the result does not hang on how JsonLines splits it.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
}

TEST(RunnerTest, AFailingCommandExitsTwoNamingItsLine) {
    struct Case {
        std::string script, message;
    } cases[] = {
        {"frames 1\n# a comment\n\nfly away\n", "script:4: unknown command 'fly away'"},
        {"click settingsPanel/BackButton\n",
         "script:1: button 'Canvas/settingsPanel/BackButton' is not active"},
        {"click RateButton\n", "script:1: button 'Canvas/menuPanel/RateButton' is not interactable"},
        {"click Nowhere\n", "script:1: no object matches 'Nowhere'"},
        {"click Button\n", "script:1: no object matches 'Button'"},
        {"wait soon\n", "script:1: wait: not a number: 'soon'"},
        {"frames 2 3\n", "script:1: usage: frames N"},
        {"print object titleTxt\nprint nothing\n", "script:2: unknown command 'print nothing'"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so no case starts from a save that an earlier one left.
        TempDir data;
        GallopRun run = Script(c.script, data);
        EXPECT_EQ(run.status, 2) << c.script;
        EXPECT_THAT(run.err, HasSubstr(c.message)) << c.script;
    }
}

// Builds a scene with a PlayButton under A and another under B. The bare name fits both and is
// refused with the two full paths; adding the parent, as in `B/PlayButton`, leaves one match and
// the click goes through.
TEST(RunnerTest, APathMatchingSeveralObjectsSaysWhichOnesMatched) {
    TempDir scenes, data;
    std::ofstream(scenes / "Twins.scene.json") << R"({ "scene": "Twins", "objects": [
        { "id": "a", "name": "A" }, { "id": "b", "name": "B" },
        { "id": "x", "name": "PlayButton", "parent": "a", "components": [ { "type": "Button" } ] },
        { "id": "y", "name": "PlayButton", "parent": "b", "components": [ { "type": "Button" } ] } ] })";
    GallopRun run =
        RunGallop({"--headless", "--data-dir", data.path(), "--script", "-"}, "click PlayButton\n",
                  {{"GALLOP_SCENE_DIR", scenes.path()}, {"GALLOP_FIRST_SCENE", "Twins"}});
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.err, HasSubstr("matches 2 objects: A/PlayButton, B/PlayButton"));
    run = RunGallop({"--headless", "--data-dir", data.path(), "--script", "-"}, "click B/PlayButton\n",
                    {{"GALLOP_SCENE_DIR", scenes.path()}, {"GALLOP_FIRST_SCENE", "Twins"}});
    EXPECT_EQ(run.status, 0) << run.err;
}

TEST(RunnerTest, CommandLineErrorsExitTwoWithAClearMessage) {
    // The full wording for --window-size is checked once, and the rows after it check only that
    // the bad value is quoted back. They cover a missing side, a side below 160 or above 8192, a
    // third number, a capital X and a space inside a number.
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--fly"}, "unknown option '--fly'"},
        {{"--headless", "--dt"}, "--dt: expects a value"},
        {{"--headless", "--dt", "fast"}, "--dt: expected a time step from 0.0001 to 1 seconds, got 'fast'"},
        {{"--headless", "--dt", "0"}, "--dt: expected a time step from 0.0001 to 1 seconds, got '0'"},
        {{"--headless", "--seed", "-4"}, "--seed: expected a whole number"},
        {{"--headless", "--seconds", "nan"}, "--seconds: expected seconds from 0 to 100000000, got 'nan'"},
        {{"--headless", "--window-size"}, "--window-size: expects a value"},
        {{"--headless", "--window-size", "1280"},
         "--window-size: expected WIDTHxHEIGHT, each from 160 to 8192"},
        {{"--headless", "--window-size", "1280x"}, "got '1280x'"},
        {{"--headless", "--window-size", "x720"}, "got 'x720'"},
        {{"--headless", "--window-size", "0x720"}, "got '0x720'"},
        {{"--headless", "--window-size", "-720x1280"}, "got '-720x1280'"},
        {{"--headless", "--window-size", "720x99999"}, "got '720x99999'"},
        {{"--headless", "--window-size", "720x1280x2"}, "got '720x1280x2'"},
        {{"--headless", "--window-size", "720X1280"}, "got '720X1280'"},
        {{"--headless", "--window-size", "72 0x1280"}, "got '72 0x1280'"},
    };
    for (const Case& c : cases) {
        // No script is passed, so a bad option has to end the run by itself.
        GallopRun run = RunGallop(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_THAT(run.err, HasSubstr(c.message));
    }
}

TEST(RunnerTest, HelpListsEveryFlagAndVersionPrintsTheVersion) {
    GallopRun help = RunGallop({"--help"});
    EXPECT_EQ(help.status, 0);
    // A new option has to be added to this list by hand; the loop cannot notice one that is
    // missing here.
    for (const char* flag : {"--headless", "--data-dir", "--config-url", "--dt", "--seed", "--script",
                             "--seconds", "--keep-log", "--window-size", "--version", "--help"})
        EXPECT_THAT(help.out, HasSubstr(flag));
    GallopRun version = RunGallop({"--version"});
    EXPECT_EQ(version.status, 0);
    // Only the name and the space after it are checked, so a change of version number does not
    // break the test.
    EXPECT_THAT(version.out, HasSubstr("gallop "));
}

TEST(RunnerTest, FocusChangesAndPrintLogRunFromStandardInput) {
    // Standard input is read line by line; the output of each print is flushed before the next read.
    TempDir data;
    GallopRun run = Script("print object PlayButton\nfocus off\nfocus on\nprint log\n", data, {"--keep-log"});
    ASSERT_EQ(run.status, 0) << run.err;
    auto lines = JsonLines(run.out);
    // The focus commands print nothing, which leaves one line for the object and one for the log.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["interactable"], true);
    // The whole log is one JSON array on a single line, with one string per message.
    ASSERT_TRUE(lines[1].is_array());
    // A first start logs the fresh record it saves.
    ASSERT_EQ(lines[1].size(), 1u) << lines[1];
    EXPECT_THAT(lines[1][0].get<std::string>(), HasSubstr("\"Coins\": 5"));
    // The next start loads it; a second `print log` has only what came after the first.
    run = Script("print log\nprint log\n", data, {"--keep-log"});
    lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0],
              json::array({"Game save file successfully loaded from: " + (data / "SavedGame.json")}));
    EXPECT_EQ(lines[1], json::array());
}

TEST(RunnerTest, StandardInputIsAnsweredCommandByCommand) {
    // Each answer must arrive before the next command is sent, or this test hangs on ReadLine.
    TempDir data;
    GallopSession game({"--headless", "--data-dir", data.path(), "--script", "-"}, DemoEnv());
    game.Send("print object progressBar");
    json before = json::parse(game.ReadLine());
    EXPECT_EQ(before["fill"], 0.1);
    // The command depends on the answer just read, so it cannot have been sent ahead. With a fill
    // of 0.1 it clicks, and the click is what takes the bar to 0.75 below; with anything else the
    // game is told to quit.
    game.Send(before["fill"] == 0.1 ? "click PlayButton" : "quit");
    game.Send("print object progressBar");
    EXPECT_EQ(json::parse(game.ReadLine())["fill"], 0.75);
    game.Send("quit");
    EXPECT_EQ(game.Finish(), 0);
}

TEST(RunnerTest, OutOfRangeNumbersAreRefusedBeforeAnythingRuns) {
    // The values sit beyond different limits. 9.3e18 is just above the largest signed 64-bit
    // integer, about 9.22e18, so it must be compared with the limit before it is converted. 1e300
    // fits a double but not a float, whose largest value is about 3.4e38. 1e-40 is positive yet
    // far below the smallest step of 0.0001.
    struct Case {
        std::vector<std::string> args;
        std::string script, message;
    } cases[] = {
        {{}, "frames 1e300\n", "script:1: frames: expected a whole number of frames from 0 to 1000000000000"},
        {{}, "frames 9.3e18\n", "script:1: frames: expected a whole number of frames from 0 to"},
        {{}, "wait 1e300\n", "script:1: wait: expected seconds from 0 to 100000000"},
        {{}, "wait -1\n", "script:1: wait: expected seconds from 0 to 100000000"},
        {{}, "slider soundSlider 1e300\n", "script:1: slider: 1e300 is out of a float's range"},
        {{"--dt", "1e-40"}, "", "--dt: expected a time step from 0.0001 to 1 seconds, got '1e-40'"},
        {{"--dt", "2"}, "", "--dt: expected a time step from 0.0001 to 1 seconds, got '2'"},
        {{"--seconds", "1e30"}, "", "--seconds: expected seconds from 0 to 100000000, got '1e30'"},
    };
    for (const Case& c : cases) {
        TempDir data;
        // Script rows leave `args` empty and option rows leave `script` empty, so each row has a
        // single cause of failure.
        GallopRun run = Script(c.script, data, c.args);
        EXPECT_EQ(run.status, 2) << c.script << c.message;
        EXPECT_THAT(run.err, HasSubstr(c.message)) << run.err;
    }
}

TEST(RunnerTest, AnUnknownCommandIsQuotedEscapedAndCut) {
    TempDir data;
    // An escape byte printed as it is could recolour the reader's terminal, and 0xff is never
    // valid in UTF-8. Both must come out as visible text, a backslash, an x and two hex digits.
    GallopRun run = Script("fly \x1b[31mred\xff\n", data);
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.err, HasSubstr("script:1: unknown command 'fly \\x1b[31mred\\xff'"));
    std::string longLine = "fly ";
    // 1 << 20 is 1048576, and the four characters of `fly ` make 1048580, the size named in the
    // message; the newline is not counted.
    longLine.append(1 << 20, 'x').append("\n");
    run = Script(longLine, data);
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.err, HasSubstr("script:1: unknown command 'fly xxx"));
    EXPECT_THAT(run.err, HasSubstr("...' (1048580 bytes)"));
    // Bounds the whole error output, so a command of a megabyte cannot flood it.
    EXPECT_LT(run.err.size(), 400u);
}

TEST(RunnerTest, PrintLogReplacesBytesThatAreNotUtf8) {
    TestHttpServer server;
    // 0xff and 0xfe cannot occur in UTF-8, and the body is not JSON either, so the log has to
    // report the failure while quoting bytes it cannot print as they are.
    server.Reply("/gameMeta.json", 200, "\xff\xfe not a document", "application/json");
    TempDir data;
    // No DemoEnv here, so the game opens its own first scene; that is why the last check expects
    // Consent and not Demo. The wait gives the download time to reach the log before it is
    // printed.
    GallopRun run = RunGallop({"--headless", "--keep-log", "--data-dir", data.path(), "--config-url",
                               server.Url("/gameMeta.json"), "--script", "-"},
                              "wait 2\nprint log\nprint scene\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // nlohmann::json refuses to parse strings that are not valid UTF-8, so a stray byte left in
    // the log line would already fail here.
    auto lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 2u) << run.out;
    // The two spaces at the end belong to the expected text.
    EXPECT_THAT(lines[0].dump(), HasSubstr("Downloaded main JSON file saved  "));
    EXPECT_THAT(lines[0].dump(), HasSubstr("invalid JSON"));
    EXPECT_THAT(lines[0].dump(), HasSubstr("\xef\xbf\xbd"));  // U+FFFD in place of each stray byte
    EXPECT_EQ(lines[1]["scene"], "Consent");
}
