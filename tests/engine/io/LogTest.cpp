/*
 * Exercises the log through its static functions, checking what reaches the line buffer, stderr
 * and the log file as the switches and levels change. A logged line stays readable through
 * Lines(), while TakeLines() hands out just what was added since its last call. The enabled and
 * keep-log switches govern the buffer; the terminal and the file each have a level of their own.
 * This state is shared by the whole process, so the fixture clears it before a test and puts the
 * defaults back afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/io/Log.h"
#include "support/RunGallop.h"

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        Log::SetEcho(false);
    }
    // Echo and the two levels are restored here because a test that lowers them to debug would
    // otherwise change what later tests print.
    void TearDown() override {
        Log::Clear();
        Log::SetEcho(true);
        Log::SetEchoLevel(LogLevel::Info);
        Log::SetFileLevel(LogLevel::Info);
    }
    static std::vector<std::string> Texts(const std::vector<LogLine>& lines) {
        std::vector<std::string> texts;
        for (const auto& l : lines) texts.push_back(l.text);
        return texts;
    }
};

TEST_F(LogTest, KeepsLevelsAndWholeTexts) {
    Log::Info("one");
    Log::Warning("two\nlines");
    Log::Error("three");
    ASSERT_EQ(Log::Lines().size(), 3u);
    EXPECT_EQ(Log::Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(Log::Lines()[1].level, LogLevel::Warning);
    EXPECT_EQ(Log::Lines()[1].text, "two\nlines");
    EXPECT_EQ(Log::Lines()[2].level, LogLevel::Error);
}

TEST_F(LogTest, TakeLinesReturnsOnlyWhatIsNew) {
    Log::Info("a");
    EXPECT_EQ(Texts(Log::TakeLines()), std::vector<std::string>{"a"});
    Log::Info("b");
    EXPECT_EQ(Texts(Log::TakeLines()), std::vector<std::string>{"b"});
    EXPECT_TRUE(Log::TakeLines().empty());
    // Taking lines does not remove them: both are still in Lines() after TakeLines() has come back
    // empty.
    EXPECT_EQ(Texts(Log::Lines()), (std::vector<std::string>{"a", "b"}));
}

TEST_F(LogTest, SwitchedOffDropsLinesUnlessKeepLog) {
    Log::Info("before");
    Log::SetEnabled(false);
    EXPECT_FALSE(Log::IsEnabled());
    Log::Info("dropped");
    Log::Warning("dropped too");
    // Keep-log overrides the switch from here on, without bringing back the two lines already
    // dropped.
    Log::SetKeepLog(true);
    Log::Info("kept");
    EXPECT_EQ(Texts(Log::TakeLines()), (std::vector<std::string>{"before", "kept"}));
    // Clear() resets both switches as well as the lines, so the log must be switched off again to
    // show that keep-log is gone.
    Log::Clear();
    EXPECT_TRUE(Log::IsEnabled());
    Log::SetEnabled(false);
    Log::Info("dropped after clear: keep-log was reset");
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(LogTest, EchoesToStderrWithTheLevel) {
    Log::SetEcho(true);
    testing::internal::CaptureStderr();
    Log::Info("hello");
    Log::Warning("careful");
    Log::Error("broken");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[info] hello\n[warning] careful\n[error] broken\n");
}

// The file takes every line from info up, also those the switch drops; the buffers keep to the switch.
TEST_F(LogTest, TheFileTakesEveryLineAndStartsAfresh) {
    TempDir dir;
    const std::string path = dir / "gallop.log";
    std::ofstream(path) << "an earlier run\n";
    ASSERT_TRUE(Log::OpenFile(path));
    Log::Info("one");
    Log::SetEnabled(false);
    Log::Warning("dropped from the buffers");
    // An empty path closes the file. The next error is missing from the file for that reason, and
    // from the buffer because the log is still switched off.
    Log::OpenFile("");
    Log::Error("after the close");
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    EXPECT_EQ(text.str(), "[info] one\n[warning] dropped from the buffers\n");
    EXPECT_EQ(Texts(Log::Lines()), std::vector<std::string>{"one"});
    // A missing parent folder is reported by the return value; it is not created and nothing is
    // thrown.
    EXPECT_FALSE(Log::OpenFile(dir / "no/such/folder/gallop.log"));
}

// Debug lines are kept for the runner and the tests; the terminal and the file take them only when
// their level is lowered to debug (--verbose).
TEST_F(LogTest, DebugLinesAreKeptButReachTheTerminalAndTheFileOnlyWhenAskedFor) {
    TempDir dir;
    const std::string path = dir / "gallop.log";
    ASSERT_TRUE(Log::OpenFile(path));
    Log::SetEcho(true);
    testing::internal::CaptureStderr();
    Log::Debug("trace");
    Log::Info("news");
    // Lowering the levels acts on later lines only: "trace" was logged before and is not replayed,
    // so it shows up in Lines() alone.
    Log::SetEchoLevel(LogLevel::Debug);
    Log::SetFileLevel(LogLevel::Debug);
    Log::Debug("asked for");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[info] news\n[debug] asked for\n");
    Log::OpenFile("");
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    EXPECT_EQ(text.str(), "[info] news\n[debug] asked for\n");
    EXPECT_EQ(Texts(Log::Lines()), (std::vector<std::string>{"trace", "news", "asked for"}));
    EXPECT_EQ(Log::Lines()[0].level, LogLevel::Debug);
}
