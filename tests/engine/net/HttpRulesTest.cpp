// The limits a transport without time-outs of its own (the browser's) measures on a transfer, and the
// texts both transports give for them.
#include <gtest/gtest.h>

#include "engine/net/HttpRules.h"

namespace {

// Limits of 2 s to connect, 10 s in all, and a stall below 1 KiB/s for 3 s.
HttpLimits Limits() {
    HttpLimits limits;
    limits.connectSeconds = 2;
    limits.totalSeconds = 10;
    limits.stallSeconds = 3;
    limits.stallBytesPerSecond = 1024;
    return limits;
}

}  // namespace

TEST(HttpRulesTest, AMeasuredTransferEndsOnTheLimitItPassed) {
    struct Case {
        const char* what;
        bool headers;
        uint64_t loaded;  // body bytes by `at`
        double at;        // seconds after the start
        HttpTimeOut expected;
    };
    const Case cases[] = {
        {"no answer yet, within the connect limit", false, 0, 1.9, HttpTimeOut::None},
        {"no answer by the connect limit", false, 0, 2.0, HttpTimeOut::Connect},
        {"answered, then too slow for a whole window", true, 3 * 1024 - 1, 3.0, HttpTimeOut::Stall},
        {"answered, a window just fast enough", true, 3 * 1024, 3.0, HttpTimeOut::None},
        {"answered, slow but the window not over", true, 0, 2.9, HttpTimeOut::None},
        {"fast all along, past the whole limit", true, 1 << 20, 10.0, HttpTimeOut::Total},
    };
    for (const Case& c : cases) {
        HttpProgress progress;
        progress.Start(1000);
        progress.headersSeen = c.headers;
        progress.loaded = c.loaded;
        EXPECT_EQ(progress.PastLimit(Limits(), 1000 + c.at * 1000), c.expected) << c.what;
    }

    // A window fast enough starts the next: a transfer that then stops stalls a window later.
    HttpProgress progress;
    progress.Start(0);
    progress.headersSeen = true;
    progress.loaded = 8 * 1024;
    EXPECT_EQ(progress.PastLimit(Limits(), 3000), HttpTimeOut::None);
    EXPECT_EQ(progress.PastLimit(Limits(), 5900), HttpTimeOut::None);
    EXPECT_EQ(progress.PastLimit(Limits(), 6000), HttpTimeOut::Stall);
}

TEST(HttpRulesTest, FailuresReadTheSameOnEveryTransport) {
    const HttpLimits limits = Limits();
    EXPECT_EQ(HttpRules::TimedOut(HttpTimeOut::Connect, limits), "connect timed out after 2 s");
    EXPECT_EQ(HttpRules::TimedOut(HttpTimeOut::Stall, limits), "transfer stalled (under 1 KiB/s for 3 s)");
    EXPECT_EQ(HttpRules::TimedOut(HttpTimeOut::Total, limits), "request took longer than 10 s");
    EXPECT_EQ(HttpRules::TooLarge(size_t{16} << 20), "body larger than 16 MiB limit");
    EXPECT_EQ(HttpRules::TooLarge(1500), "body larger than 1500 bytes limit");
    EXPECT_EQ(HttpRules::StatusError(404, "Not Found"), "HTTP error 404 Not Found");
    EXPECT_EQ(HttpRules::StatusError(500, ""), "HTTP error 500");
    EXPECT_EQ(HttpRules::CapOf(limits, HttpBodyKind::Video), limits.videoBytes);
}
