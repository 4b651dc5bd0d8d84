// Which addresses the desktop hands to the browser: web pages as they are, store links as the
// store's web page (never market:// to a browser), and nothing else.
#include <gtest/gtest.h>

#include "engine/backend/sdl/BrowserAddress.h"

TEST(BrowserAddressTest, WebPagesGoAsTheyAreStoreLinksAsTheirWebPageAndNothingElse) {
    struct Case {
        const char* url;
        const char* opened;
    };
    for (const Case& c : {
             Case{"https://example.com/gallop/privacy", "https://example.com/gallop/privacy"},
             Case{"HTTP://example.com/", "HTTP://example.com/"},
             Case{"market://details?id=com.quarrow.gallop",
                  "https://play.google.com/store/apps/details?id=com.quarrow.gallop"},
             Case{"Market://details?id=a.b&hl=en", "https://play.google.com/store/apps/details?id=a.b&hl=en"},
             Case{"market://search?q=pub:Quarrow", "https://play.google.com/store/search?q=pub:Quarrow"},
             Case{"file:///home/me/.local/share/gallop", "file:///home/me/.local/share/gallop"},
             // Not for a browser: other store forms, other schemes, nothing after the scheme.
             Case{"market://details?", ""},
             Case{"market://launch?id=x", ""},
             Case{"market:details?id=x", ""},
             Case{"https://", ""},
             Case{"", ""},
             Case{"javascript:alert(1)", ""},
             Case{"intent://x#Intent;end", ""},
             Case{"/etc/passwd", ""},
             // One argument for xdg-open, and nothing a terminal or a shell script would trip on.
             Case{"https://example.com/a b", ""},
             Case{"https://example.com/\n--help", ""},
             Case{"https://example.com/\x1b[2J", ""},
         }) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(BrowserAddress::For(c.url), c.opened);
    }
}
