// A line that comes again and again is written once, then counted at the 2nd, 4th, 8th... time;
// another text, or a reset at the end of the failure, is written in full again.
#include <gmock/gmock.h>

#include "engine/io/Log.h"
#include "engine/io/RepeatedLog.h"

namespace {

std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const LogLine& l : Log::TakeLines()) texts.push_back(l.text);
    return texts;
}

TEST(RepeatedLogTest, TheFirstLineIsWrittenThenTheCountAtEachPowerOfTwoAndANewTextOrAResetStartsAfresh) {
    Log::Clear();
    Log::SetEcho(false);
    RepeatedLog failures(LogLevel::Warning);
    for (int i = 0; i < 9; ++i) failures.Write("offline");
    EXPECT_THAT(Texts(), testing::ElementsAre("offline", "offline (2 times so far)",
                                              "offline (4 times so far)", "offline (8 times so far)"));
    EXPECT_EQ(Log::Lines().back().level, LogLevel::Warning);

    failures.Write("timed out");
    failures.Write("timed out");
    failures.Write("offline");
    EXPECT_THAT(Texts(), testing::ElementsAre("timed out", "timed out (2 times so far)", "offline"));

    failures.Reset();  // it loaded: the next failure is news again
    failures.Write("offline");
    EXPECT_THAT(Texts(), testing::ElementsAre("offline"));
    Log::Clear();
    Log::SetEcho(true);
}

}  // namespace
