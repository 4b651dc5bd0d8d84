// Which addresses reach the system, and the hooks the desktop backend replaces.
#include <gmock/gmock.h>

#include "engine/Engine.h"
#include "engine/io/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Share.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Application, Share and Log keep static state. The tests compare whole lists of addresses,
// requests and log lines, so each needs to start with none left over from another.
class OpenUrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
    }
    void TearDown() override {
        Engine::Reset();
        Log::SetEcho(true);
    }
};

TEST_F(OpenUrlTest, OnlyWebAndStoreAddressesReachTheOpener) {
    struct Case {
        const char* url;
        bool opened;
    } cases[] = {
        {"https://example.com/privacy", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"market://details?id=com.quarrow.gallop", true},
        {"", false},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"example.com", false},
        {" https://example.com", false},
    };
    std::vector<std::string> handed;
    Application::SetUrlOpener([&](const std::string& url) { handed.push_back(url); });
    for (const Case& c : cases) {
        // The handed list and the log start empty for each case, so the counts below belong to one
        // address. OpenedUrls is left to grow, which lets the check after the loop show that
        // ignored addresses are not recorded and accepted ones keep their order.
        handed.clear();
        Log::TakeLines();
        Application::OpenURL(c.url);
        EXPECT_EQ(handed.size(), c.opened ? 1u : 0u) << c.url;
        auto lines = Log::TakeLines();
        ASSERT_EQ(lines.size(), 1u) << c.url;  // opened or ignored, it is logged
        if (!c.opened) {
            EXPECT_EQ(lines[0].level, LogLevel::Warning);
            EXPECT_THAT(lines[0].text, HasSubstr("OpenURL ignored"));
        }
    }
    EXPECT_THAT(Application::OpenedUrls(),
                ElementsAre("https://example.com/privacy", "http://example.com", "HTTPS://EXAMPLE.COM",
                            "market://details?id=com.quarrow.gallop"));
}

TEST_F(OpenUrlTest, AChooserAroundASendIntentIsRecordedLoggedAndHandedToTheHandler) {
    std::vector<ShareRequest> handled;
    Share::SetHandler([&](const ShareRequest& r) { handled.push_back(r); });
    Intent send;
    send.setAction(Intent::ACTION_SEND)
        .putExtra(Intent::EXTRA_TEXT, "Check out Gallop? \nlink")
        .setType("text/plain");
    // The handler gets one flat request: action, text and type come from the inner send intent,
    // the title from the chooser around it.
    Share::StartActivity(Intent::createChooser(send, "Share"));

    ASSERT_EQ(handled.size(), 1u);
    EXPECT_EQ(handled[0].action, Intent::ACTION_SEND);
    EXPECT_EQ(handled[0].text, "Check out Gallop? \nlink");
    EXPECT_EQ(handled[0].type, "text/plain");
    EXPECT_EQ(handled[0].chooserTitle, "Share");
    EXPECT_EQ(Share::Requests().size(), 1u);
    ASSERT_EQ(Log::Lines().size(), 1u);
    // Matches only the first part of the text, leaving open how the log writes the line break.
    EXPECT_THAT(Log::Lines()[0].text, HasSubstr("Check out Gallop?"));
}

TEST_F(OpenUrlTest, IntentsThatAreNotAShareChooserAreIgnored) {
    int handled = 0;
    Share::SetHandler([&](const ShareRequest&) { ++handled; });
    Intent send;
    send.setAction(Intent::ACTION_SEND).putExtra(Intent::EXTRA_TEXT, "text");
    Intent view;
    view.setAction("android.intent.action.VIEW");
    // Two conditions have to hold, a chooser and ACTION_SEND inside it. Each call here breaks one,
    // so neither is recorded, yet each leaves a log line.
    Share::StartActivity(send);                                  // no chooser around it
    Share::StartActivity(Intent::createChooser(view, "Share"));  // a chooser around something else
    EXPECT_EQ(handled, 0);
    EXPECT_TRUE(Share::Requests().empty());
    EXPECT_EQ(Log::Lines().size(), 2u);
}
