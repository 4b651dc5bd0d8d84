// The game in a window under Xvfb (Mesa's software GL): a script rides from the consent screen to
// the complete panel of level 1, taking a screenshot at each screen, and the pictures are checked for
// what a player would see there. Skipped with a message when Xvfb is not installed.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

#include "engine/backend/sdl/AdOverlay.h"
#include "engine/backend/sdl/ShareNote.h"
#include "engine/media/Texture.h"
#include "support/HouseAds.h"
#include "support/RunGallop.h"
#include "support/TestHttpServer.h"
#include "support/XvfbTest.h"

namespace {

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
};

// Pixel statistics over a rectangle of a screenshot.
struct Region {
    double meanR = 0, meanG = 0, meanB = 0, lumaSpread = 0;
    size_t colours = 0;  // distinct colours (4 bits a channel)
    double Luma() const { return 0.299 * meanR + 0.587 * meanG + 0.114 * meanB; }
};

Region Measure(const Texture& t, Rect r) {
    int x0 = std::clamp(static_cast<int>(r.x), 0, t.width()),
        x1 = std::clamp(static_cast<int>(r.x + r.w), 0, t.width());
    int y0 = std::clamp(static_cast<int>(r.y), 0, t.height()),
        y1 = std::clamp(static_cast<int>(r.y + r.h), 0, t.height());
    Region g;
    std::set<int> colours;
    double n = 0, sum = 0, sumSq = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = &t.pixels()[(static_cast<size_t>(y) * t.width() + x) * 4];
            g.meanR += p[0], g.meanG += p[1], g.meanB += p[2];
            double l = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
            sum += l, sumSq += l * l, ++n;
            colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
        }
    }
    if (n == 0) return g;
    g.meanR /= n, g.meanG /= n, g.meanB /= n;
    g.lumaSpread = std::sqrt(std::max(0.0, sumSq / n - (sum / n) * (sum / n)));
    g.colours = colours.size();
    return g;
}

// Share of pixels in r much brighter than the region's mean: the ink of light text on a panel.
double BrightInk(const Texture& t, Rect r) {
    double mean = Measure(t, r).Luma();
    int x0 = std::max(0, static_cast<int>(r.x)), x1 = std::min(t.width(), static_cast<int>(r.x + r.w));
    int y0 = std::max(0, static_cast<int>(r.y)), y1 = std::min(t.height(), static_cast<int>(r.y + r.h));
    double ink = 0, n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) {
            const uint8_t* p = &t.pixels()[(static_cast<size_t>(y) * t.width() + x) * 4];
            if (0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2] > mean + 50) ++ink;
        }
    return n ? ink / n : 0;
}

double ColourDistance(const Region& a, const Region& b) {
    return std::abs(a.meanR - b.meanR) + std::abs(a.meanG - b.meanG) + std::abs(a.meanB - b.meanB);
}

// Width, as a share of r, of the run of pixels from r's left edge along its middle row that keep the
// left edge's colour: how far a fill image is drawn.
double FilledShare(const Texture& t, Rect r) {
    int y = static_cast<int>(r.y + r.h / 2), x0 = static_cast<int>(r.x) + 1, x1 = static_cast<int>(r.x + r.w);
    const uint8_t* first = &t.pixels()[(static_cast<size_t>(y) * t.width() + x0) * 4];
    int x = x0;
    for (; x < x1; ++x) {
        const uint8_t* p = &t.pixels()[(static_cast<size_t>(y) * t.width() + x) * 4];
        if (std::abs(p[0] - first[0]) + std::abs(p[1] - first[1]) + std::abs(p[2] - first[2]) > 24) break;
    }
    return (x - x0 + 1) / r.w;
}

// Share of pixels in r of the test creatives' label yellow.
double YellowShare(const Texture& t, Rect r) {
    int x0 = std::max(0, static_cast<int>(r.x)), x1 = std::min(t.width(), static_cast<int>(r.x + r.w));
    int y0 = std::max(0, static_cast<int>(r.y)), y1 = std::min(t.height(), static_cast<int>(r.y + r.h));
    double yellow = 0, n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) {
            const uint8_t* p = &t.pixels()[(static_cast<size_t>(y) * t.width() + x) * 4];
            if (p[0] > 200 && p[1] > 150 && p[2] < 100) ++yellow;
        }
    return n ? yellow / n : 0;
}

Rect TopLeftQuarter(Rect r) {
    return {r.x, r.y, r.w / 2, r.h / 2};
}

class WindowTest : public XvfbTest<> {
protected:
    // Runs `script` in the window (screenshots land in the test's folder); `print rect` answers are
    // collected by path.
    GallopRun Run(std::string script, const std::vector<std::string>& extra = {}) {
        for (size_t at = 0; (at = script.find("screenshot ", at)) != std::string::npos; at += 11)
            script.insert(at + 11, dir.path() + "/");
        std::ofstream(dir / "run.script") << script;
        // A config address nothing listens on: no house ads from a server someone else runs.
        std::vector<std::string> args{
            "--data-dir",
            dir / "data",
            "--offline",
            "--config-url",
            "http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort()) + "/x.json",
            "--dt",
            "0.05",
            "--script",
            dir / "run.script"};
        args.insert(args.end(), extra.begin(), extra.end());
        // Mesa's driver keeps a few allocations until the process ends; the sanitizer build's leak
        // check is for our code, which the headless runs cover.
        GallopRun run = RunGallop(args, "", WindowEnv());
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("{\"path\"", 0) != 0) continue;
            auto j = nlohmann::json::parse(line);
            if (!j.contains("rect")) {
                objects[j["path"]] = j;
                continue;
            }
            auto r = j["rect"];
            rects[j["path"]] = {r[0], r[1], r[2], r[3]};
        }
        return run;
    }
    // The display, and an xdg-open of our own first on the path that notes the addresses it is given
    // in opened.txt: no test starts the machine's browser.
    std::map<std::string, std::string> WindowEnv() {
        std::filesystem::create_directories(dir / "bin");
        std::ofstream(dir / "bin/xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" << dir / "opened.txt"
                                            << "'\n";
        std::filesystem::permissions(dir / "bin/xdg-open", std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        return {{"DISPLAY", displayName.empty() ? display->name() : displayName},
                {"PATH", dir / "bin" + ":" + (path ? path : "/usr/bin:/bin")},
                {"LIBGL_ALWAYS_SOFTWARE", "1"},
                {"ASAN_OPTIONS", "detect_leaks=0"}};
    }
    std::shared_ptr<Texture> Picture(const std::string& name) {
        std::string error;
        auto t = Texture::LoadFile(dir / name, &error);
        EXPECT_TRUE(t) << name << ": " << error;
        return t;
    }
    // GALLOP_KEEP_SCREENSHOTS=DIR keeps the pictures (the network ads' of docs/screenshots are made
    // this way; the house video's there shows a real promo, scripts/screenshots.sh).
    void KeepPictures(const std::vector<std::string>& names) {
        const char* keep = std::getenv("GALLOP_KEEP_SCREENSHOTS");
        if (!keep || !*keep) return;
        for (auto& n : names)
            std::filesystem::copy_file(dir / n, std::string(keep) + "/" + n,
                                       std::filesystem::copy_options::overwrite_existing);
    }
    // A press and a release at (x, y) in drawable pixels, a frame each, where a player would click.
    static void ClickAt(GallopSession& game, float x, float y) {
        for (const char* step : {" down", " up"}) {
            game.Send("pointer " + std::to_string(x) + " " + std::to_string(y) + step);
            game.Send("frames 1");
        }
    }
    static void ClickAt(GallopSession& game, const nlohmann::json& printedRect) {
        ClickAt(game, float(printedRect["rect"][0]) + float(printedRect["rect"][2]) / 2,
                float(printedRect["rect"][1]) + float(printedRect["rect"][3]) / 2);
    }
    static Rect RectOf(const nlohmann::json& printedRect) {
        auto r = printedRect["rect"];
        return {r[0], r[1], r[2], r[3]};
    }
    static Rect RectOf(const UiRect& r) { return {r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0}; }
    Rect At(const std::string& path) {
        EXPECT_TRUE(rects.count(path)) << "no rect printed for " << path;
        return rects[path];
    }

    std::string displayName;  // another display than the suite's, when set
    TempDir dir;
    std::map<std::string, Rect> rects;
    std::map<std::string, nlohmann::json> objects;  // `print object` answers by path
};

TEST_F(WindowTest, FromConsentToTheCompletePanelEveryScreenShowsWhatItShould) {
    GallopRun run = Run(R"(frames 3
screenshot consent.png
print rect ConsentPanel
print rect ConsentPanel/consentTxt
print rect ConsentPanel/AcceptButton
click ConsentPanel/AcceptButton
wait 2.5
screenshot menu.png
print rect menuPanel/PlayButton
print rect menuPanel/titleTxt
click menuPanel/PlayButton
frames 10
screenshot horse.png
print rect horseSelection/stats/Speed
print object horseSelection/stats/Speed
print rect horseSelection/PlayerName
click horseSelection/PlayButton
click modeSelectionPanel/PlayButton
click levelSelectionPanel/PlayButton
wait 1
screenshot loading-early.png
wait 2
screenshot loading.png
print rect LoadingScreens/loadingBar
wait 3
touch Start
key down Vertical
wait 1.5
screenshot level.png
print rect Canvas/TopBar
touch Finish
# The panel opens 2 s after the finish and asks for an interstitial; the note that one is coming
# (up for 3 s when none opens) must leave the panel in view.
wait 2.5
screenshot complete.png
print rect Canvas/completePanel
print rect completePanel/Title
print rect completePanel/NextButton
)");
    ASSERT_EQ(run.status, 0) << run.err;
    KeepPictures({"consent.png", "menu.png", "horse.png", "loading.png", "level.png", "complete.png"});

    // Consent: the dark panel over the sky, its text and its button labels drawn inside it (clear of
    // its rounded corners).
    auto consent = Picture("consent.png");
    ASSERT_TRUE(consent);
    EXPECT_EQ(consent->width(), 1280);
    EXPECT_EQ(consent->height(), 720);
    EXPECT_GT(Measure(*consent, {0, 0, 1280, 720}).lumaSpread, 20) << "the picture is blank";
    Rect panel = At("ConsentPanel");
    Region inside = Measure(*consent, {panel.x + 24, panel.y + 24, 40, 40});
    Region sky = Measure(*consent, {0, 0, 1280, std::max(8.0f, panel.y - 150)});
    EXPECT_GT(ColourDistance(inside, sky), 120) << "the consent panel is not drawn over the background";
    EXPECT_LT(inside.Luma(), sky.Luma());
    double ink = BrightInk(*consent, At("ConsentPanel/consentTxt"));
    EXPECT_GT(ink, 0.03) << "no text in the consent text's rectangle";
    EXPECT_LT(ink, 0.5);
    EXPECT_GT(BrightInk(*consent, At("ConsentPanel/AcceptButton")), 0.03) << "the Accept button has no label";

    // Main menu: an orange Play button with a light label; the title in its place. The button is a
    // nine-slice picture stretched wide: its corner is round (the sky shows there), and the rounding
    // keeps its size, so a little way along the top edge the button is already solid (stretched
    // whole, the corner's curve would reach far along it).
    auto menu = Picture("menu.png");
    ASSERT_TRUE(menu);
    Rect play = At("menuPanel/PlayButton");
    Region edge = Measure(*menu, {play.x + 4, play.y + play.h / 2 - 6, 8, 12});
    EXPECT_GT(edge.meanR, edge.meanB + 60) << "the Play button's colour is not drawn";
    Region corner = Measure(*menu, {play.x, play.y, 3, 3}),
           alongTop = Measure(*menu, {play.x + 24, play.y + 12, 8, 3});
    EXPECT_GT(alongTop.meanR, alongTop.meanB + 60) << "the button's corner is stretched with it";
    EXPECT_GT(ColourDistance(corner, alongTop), 60) << "the button's corner is square";
    EXPECT_GT(BrightInk(*menu, play), 0.03) << "the Play button has no label";
    EXPECT_GT(Measure(*menu, At("menuPanel/titleTxt")).colours, 8) << "no title";

    // Horse selection: the stat bar is drawn as far as its fill amount; a horse on the stand.
    auto horse = Picture("horse.png");
    ASSERT_TRUE(horse);
    ASSERT_TRUE(objects["Canvas/horseSelection/stats/Speed"].contains("fill")) << run.out << run.err;
    float fill = objects["Canvas/horseSelection/stats/Speed"]["fill"];
    EXPECT_NEAR(FilledShare(*horse, At("horseSelection/stats/Speed")), fill, 0.05);
    EXPECT_GT(BrightInk(*horse, At("horseSelection/PlayerName")), 0.03) << "no horse name";
    // Sky, grass and the bare stand are a few flat colours; the horse and its rider add more.
    EXPECT_GT(Measure(*horse, {440, 300, 400, 250}).colours, 16) << "nothing on the stand";

    // Loading: the bar grows while the screen shows.
    auto loading1 = Picture("loading-early.png"), loading2 = Picture("loading.png");
    ASSERT_TRUE(loading1 && loading2);
    Rect bar = At("LoadingScreens/loadingBar");
    double early = FilledShare(*loading1, bar), later = FilledShare(*loading2, bar);
    EXPECT_GT(later, early + 0.2) << "the loading bar does not move";

    // A level in play: a 3D view of many colours under the HUD's top bar.
    auto level = Picture("level.png");
    ASSERT_TRUE(level);
    Rect top = At("Canvas/TopBar");
    Region view = Measure(*level, {0, top.y + top.h, 1280, 720 - top.y - top.h});
    EXPECT_GT(view.colours, 60) << "the 3D view is nearly one colour";
    EXPECT_GT(view.lumaSpread, 15);
    Region skyBand = Measure(*level, {0, top.y + top.h, 1280, 40}),
           groundBand = Measure(*level, {0, 680, 300, 40});
    EXPECT_GT(ColourDistance(skyBand, groundBand), 60) << "no sky above the ground";

    // Complete panel: covering the level, with its title and a labelled Next button.
    auto complete = Picture("complete.png");
    ASSERT_TRUE(complete);
    EXPECT_GT(BrightInk(*complete, At("completePanel/Title")), 0.05) << "no title on the complete panel";
    Rect next = At("completePanel/NextButton");
    EXPECT_GT(BrightInk(*complete, next), 0.015) << "the Next button has no label";
    EXPECT_LT(Measure(*complete, {0, 720 - 40, 1280, 40}).lumaSpread, view.lumaSpread)
        << "the complete panel does not cover the level";
}

TEST_F(WindowTest, ScreenshotFlagWritesTheLastFrameAndTheRunEndsThroughQuit) {
    GallopRun run = Run("frames 5\n", {"--screenshot", dir / "last.png"});
    ASSERT_EQ(run.status, 0) << run.err;
    auto last = Picture("last.png");
    ASSERT_TRUE(last);
    EXPECT_GT(Measure(*last, {0, 0, 1280, 720}).lumaSpread, 10);
    // The run quit through the game's quit path: the save file is there.
    EXPECT_TRUE(std::ifstream(dir / "data/SavedGame.json").good());
}

// An upright phone-shaped display, smaller than the 1280 x 720 window: the window fills it (not wider
// than the screen) and the log says so.
TEST_F(WindowTest, OnADisplaySmallerThanTheWindowTheWindowIsFittedToIt) {
    XvfbDisplay phone("720x1280x24");
    if (!phone.available()) GTEST_SKIP() << "no second display: " << phone.reason();
    displayName = phone.name();
    GallopRun run = Run("frames 5\n", {"--screenshot", dir / "upright.png"});
    ASSERT_EQ(run.status, 0) << run.err;
    auto shot = Picture("upright.png");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 720);
    EXPECT_EQ(shot->height(), 1280);
    std::stringstream log;
    log << std::ifstream(dir / "data/gallop.log").rdbuf();
    EXPECT_NE(log.str().find("The display's usable area is 720 x 1280, smaller than the 1280 x 720 window: "
                             "the window is fitted to it"),
              std::string::npos)
        << log.str().substr(0, 2000);
}

// A player in the window with the network's ads on: links to the browser (a stand-in xdg-open
// notes what it was given), the share note and the clipboard, then an interstitial that pauses the game until
// its close button is clicked, with clicks on the game's buttons beneath it going nowhere; on the level
// selection the network banner and a rewarded video. Each ad shows its own test creative. Interactive,
// so the script can click where the window laid out.
TEST_F(WindowTest, TheNetworksAdsShowTheirTestCreativesOnlyTheCloseButtonEndsOneAndShareFillsTheClipboard) {
    const std::string nowhere =
        "http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort()) + "/x.json";
    GallopSession game({"--data-dir", dir / "data", "--config-url", nowhere, "--dt", "0.05", "--script", "-"},
                       WindowEnv());
    auto active = [](const nlohmann::json& scene, const std::string& name) {
        for (const auto& path : scene["active"])
            if (std::string p = path; p.size() >= name.size() && p.ends_with(name)) return true;
        return false;
    };
    const AdOverlay::Layout layout = AdOverlay().LayoutFor(1280, 720);
    const UiRect close = layout.close;

    game.Send("frames 3");
    game.Send("click ConsentPanel/PolicyButton");
    game.Send("click ConsentPanel/AcceptButton");
    game.Send("wait 2.5");
    game.Send("click menuPanel/RateButton");
    game.Send("click menuPanel/ShareButton");
    game.Send("frames 2");
    nlohmann::json clip = game.Ask("print clipboard");
    game.Send("screenshot " + dir / "share.png");
    game.Send("wait 2.5");
    game.Send("screenshot " + dir / "share-gone.png");

    game.Send("ad fill interstitial on");                        // the ad objects have loaded theirs by now
    game.Send("ad place canShowAdOnMenuPlayButton on network");  // off in the shipped document
    game.Send("click menuPanel/PlayButton");
    game.Send("frames 3");
    nlohmann::json back = game.Ask("print rect horseSelection/BackButton");
    ASSERT_TRUE(back.contains("rect")) << back;
    ClickAt(game, back);
    game.Send("frames 3");
    nlohmann::json during = game.Ask("print scene"), adsDuring = game.Ask("print ads");
    game.Send("screenshot " + dir / "ad.png");
    ClickAt(game, (close.x0 + close.x1) / 2, (close.y0 + close.y1) / 2);
    game.Send("frames 3");
    nlohmann::json after = game.Ask("print scene"), adsAfter = game.Ask("print ads");

    // On to the level selection: the network banner at the bottom, and a rewarded video for coins.
    game.Send("click horseSelection/PlayButton");
    game.Send("click modeSelectionPanel/PlayButton");
    game.Send("ad fill rewarded on");
    game.Send("wait 2");
    nlohmann::json adsBanner = game.Ask("print ads");
    game.Send("screenshot " + dir / "banner.png");
    game.Send("click levelSelectionPanel/FreeCoinsButton");
    game.Send("frames 3");
    nlohmann::json adsRewarded = game.Ask("print ads");
    game.Send("screenshot " + dir / "rewarded.png");
    ClickAt(game, (close.x0 + close.x1) / 2, (close.y0 + close.y1) / 2);
    game.Send("frames 3");
    nlohmann::json adsRewardedAfter = game.Ask("print ads");
    game.Send("quit");
    ASSERT_EQ(game.Finish(), 0);

    EXPECT_EQ(clip["clipboard"],
              "Check out Gallop? \nhttps://play.google.com/store/apps/details?id=com.quarrow.gallop");
    auto share = Picture("share.png"), gone = Picture("share-gone.png");
    ASSERT_TRUE(share && gone);
    Rect note = RectOf(ShareNote().RectFor(1280, 720));
    EXPECT_LT(Measure(*share, note).Luma(), 48) << "no dark note";  // over the menu's sunlit backdrop
    EXPECT_GT(BrightInk(*share, note), 0.03) << "the note has no text";
    EXPECT_GT(ColourDistance(Measure(*share, note), Measure(*gone, note)), 30) << "the note stays up";

    EXPECT_EQ(adsDuring["interstitial"]["showing"], true);
    EXPECT_EQ(adsDuring["interstitial"]["placement"], "canShowAdOnMenuPlayButton");
    EXPECT_EQ(during["held"], true);
    EXPECT_EQ(during["timeScale"], 1) << "the ad holds the game without writing its time scale";
    EXPECT_TRUE(active(during, "horseSelection")) << "a click beneath the ad reached the Back button";
    EXPECT_FALSE(active(during, "menuPanel"));
    auto ad = Picture("ad.png");
    ASSERT_TRUE(ad);
    Rect closeRect = RectOf(close);
    Region button = Measure(*ad, {closeRect.x + 2, closeRect.y + 2, 10, 10});
    EXPECT_GT(button.meanR, button.meanB + 80) << "no red close button at the top right";
    EXPECT_GT(BrightInk(*ad, closeRect), 0.03) << "no X on the close button";
    // The creative fills the card: the blue interstitial picture, its yellow TEST AD label at the top
    // left; "Advertisement" and the placement above it.
    Rect card = RectOf(layout.card);
    Region picture = Measure(*ad, card);
    EXPECT_GT(picture.colours, 40) << "a flat card, not the creative";
    EXPECT_GT(picture.meanB, picture.meanR + 40) << "not the interstitial's picture";
    EXPECT_GT(YellowShare(*ad, TopLeftQuarter(card)), 0.1) << "no TEST AD label on the creative";
    EXPECT_GT(BrightInk(*ad, RectOf(layout.above)), 0.02) << "no label above the creative";
    EXPECT_LT(Measure(*ad, {0, 690, 1280, 30}).Luma(), 30) << "the game is not dimmed";

    EXPECT_EQ(adsAfter["interstitial"]["showing"], false);
    EXPECT_EQ(after["held"], false) << "the game goes on after the close";
    EXPECT_EQ(after["timeScale"], 1);
    EXPECT_TRUE(active(after, "horseSelection"));

    // The banner: its creative in the strip at the bottom, TEST AD on its left.
    EXPECT_EQ(adsBanner["banner"]["showing"], true) << adsBanner;
    auto banner = Picture("banner.png");
    ASSERT_TRUE(banner);
    Rect strip = RectOf(layout.banner);
    EXPECT_GT(YellowShare(*banner, {strip.x, strip.y, strip.w / 3, strip.h}), 0.3)
        << "no TEST AD on the banner";
    EXPECT_GT(Measure(*banner, {strip.x + strip.w / 3, strip.y, strip.w / 3, strip.h}).Luma(), 150)
        << "not the banner's light picture";

    // The rewarded video: the purple creative, the countdown in the band beneath; closed early, no reward.
    EXPECT_EQ(adsRewarded["rewarded"]["showing"], true) << adsRewarded;
    auto rewarded = Picture("rewarded.png");
    ASSERT_TRUE(rewarded);
    Region purple = Measure(*rewarded, card);
    EXPECT_GT(purple.meanR, purple.meanG + 30) << "not the rewarded picture";
    EXPECT_GT(purple.meanB, purple.meanG + 30) << "not the rewarded picture";
    EXPECT_GT(YellowShare(*rewarded, TopLeftQuarter(card)), 0.1) << "no TEST AD label on the creative";
    Rect below = RectOf(layout.below);
    EXPECT_GT(BrightInk(*rewarded, {below.x, below.y, below.w, 80 * layout.scale}), 0.02) << "no countdown";
    EXPECT_EQ(adsRewardedAfter["rewarded"]["showing"], false) << "the close button did not close it";
    KeepPictures({"ad.png", "banner.png", "rewarded.png"});

    // xdg-open runs apart from the game; give it a moment to write.
    std::string opened;
    for (int i = 0; i < 100 && std::count(opened.begin(), opened.end(), '\n') < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream in(dir / "opened.txt");
        opened.assign(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_EQ(opened,
              "https://example.com/gallop/privacy\n"
              "https://play.google.com/store/apps/details?id=com.quarrow.gallop\n");
}

// Ctrl+C in the terminal of a window run: the terminal had one line saying the window is open, and
// the run ends as a quit does, with its screenshot and status 130. Under xvfb-run the same Ctrl+C
// ends the X server too, and the run still ends so.
TEST_F(WindowTest, CtrlCEndsAWindowRunWithItsScreenshotAndStatus130) {
    for (bool displayEndsToo : {false, true}) {
        SCOPED_TRACE(displayEndsToo ? "the display ends with the game" : "the display stays");
        XvfbDisplay own;
        if (!own.available()) GTEST_SKIP() << "no second display: " << own.reason();
        displayName = own.name();
        TempDir run;
        int err[2];
        ASSERT_EQ(pipe(err), 0);
        const std::map<std::string, std::string> env = WindowEnv();
        const std::string port = std::to_string(TestHttpServer::UnusedPort());
        std::vector<std::string> args{GALLOP_BINARY,  "--data-dir",
                                      run / "data",   "--offline",
                                      "--config-url", "http://127.0.0.1:" + port + "/x.json",
                                      "--seconds",    "600",
                                      "--screenshot", run / "stopped.png"};
        pid_t pid = fork();
        if (pid == 0) {
            int devnull = open("/dev/null", O_RDWR);
            dup2(devnull, 0);
            dup2(devnull, 1);
            dup2(err[1], 2);
            close(err[0]);
            for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(GALLOP_BINARY, argv.data());
            _exit(127);
        }
        close(err[1]);
        std::string terminal;
        char ch = 0;
        while (read(err[0], &ch, 1) == 1 && ch != '\n') terminal += ch;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // a few frames drawn
        if (displayEndsToo) kill(own.pid(), SIGINT);
        kill(pid, SIGINT);
        for (ssize_t n; (n = read(err[0], &ch, 1)) == 1;) terminal += ch;
        close(err[0]);
        int raw = 0;
        waitpid(pid, &raw, 0);
        ASSERT_TRUE(WIFEXITED(raw)) << "ended by signal " << WTERMSIG(raw) << "; terminal: " << terminal;
        EXPECT_EQ(WEXITSTATUS(raw), 130) << terminal;
        EXPECT_NE(terminal.find(": window open, 1280x720; data in " + run / "data"), std::string::npos)
            << terminal;
        EXPECT_EQ(std::count(terminal.begin(), terminal.end(), '\n'), 0) << terminal;
        std::string error;
        auto stopped = Texture::LoadFile(run / "stopped.png", &error);
        ASSERT_TRUE(stopped) << error;
        EXPECT_GT(Measure(*stopped, {0, 0, 1280, 720}).lumaSpread, 10);
        EXPECT_TRUE(nlohmann::json::parse(std::ifstream(run / "data/SavedGame.json")).is_object());
    }
}

// The house video in the window: the remote document promotes two games, their videos downloaded
// from a loopback server; the More Games panel plays the first game's, its picture moving on screen,
// until the video ends and the next game's follows; the close button stops it and lets the game go.
TEST_F(WindowTest, TheHouseVideoPlaysOnScreenHandsOverToTheNextGamesAtItsEndAndItsCloseButtonStopsIt) {
    std::ifstream file(GALLOP_TEST_VIDEO, std::ios::binary);
    if (!file) GTEST_SKIP() << "no test video (ffmpeg could not make it)";
    const std::string video{std::istreambuf_iterator<char>(file), {}};
    TestHttpServer server;
    const std::string meta = ServePromotedGames(server, video, " - the video");
    GallopSession game({"--data-dir", dir / "data", "--config-url", meta, "--dt", "0.05", "--script", "-"},
                       WindowEnv());

    ASSERT_TRUE(WaitForHouseAds(game)) << "the house ads were not downloaded";
    game.Send("wait 1");  // the ad objects come on 3 s after the start
    game.Send("click menuPanel/MoreGamesButton");
    game.Send("frames 3");
    nlohmann::json first = game.Ask("print ads"), scene = game.Ask("print scene");
    nlohmann::json picture = game.Ask("print rect HouseVideo/Ad/videoTexture");
    nlohmann::json closeButton = game.Ask("print rect HouseVideo/Ad/closeButton");
    game.Send("screenshot " + dir / "house-video.png");
    game.Send("frames 10");  // half a second of the video
    game.Send("screenshot " + dir / "house-video-later.png");
    game.Send("wait 3");  // past the end of the 3-second video
    nlohmann::json next = game.Ask("print ads");
    ASSERT_TRUE(closeButton.contains("rect")) << closeButton;
    ClickAt(game, closeButton);
    game.Send("frames 3");
    nlohmann::json closed = game.Ask("print ads"), after = game.Ask("print scene");
    game.Send("quit");
    ASSERT_EQ(game.Finish(), 0);

    EXPECT_EQ(first["house"]["video"], (nlohmann::json{{"up", true}, {"game", "Alpha"}}));
    EXPECT_EQ(scene["held"], true) << "the house video holds the game";
    ASSERT_TRUE(picture.contains("rect")) << picture;
    Rect r = RectOf(picture);
    auto a = Picture("house-video.png"), b = Picture("house-video-later.png");
    ASSERT_TRUE(a && b);
    // Inside the picture, clear of the name across its top and the close button.
    Rect inside{r.x + 4, r.y + r.h * 0.2f, r.w - 8, r.h * 0.75f};
    EXPECT_GT(Measure(*a, inside).colours, 20) << "no video picture in its rectangle";
    double changed = 0, pixels = 0;
    for (int y = static_cast<int>(inside.y); y < static_cast<int>(inside.y + inside.h); ++y)
        for (int x = static_cast<int>(inside.x); x < static_cast<int>(inside.x + inside.w); ++x, ++pixels) {
            const uint8_t* p = &a->pixels()[(static_cast<size_t>(y) * a->width() + x) * 4];
            const uint8_t* q = &b->pixels()[(static_cast<size_t>(y) * b->width() + x) * 4];
            changed += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24;
        }
    // The test pattern's bars stand still; its counter and scrolling rainbow move.
    EXPECT_GT(changed / pixels, 0.002) << "the picture on screen did not move with the video";
    Region button = Measure(*a, RectOf(closeButton));
    EXPECT_GT(BrightInk(*a, RectOf(closeButton)), 0.03) << "no X on the close button";
    EXPECT_LT(button.Luma(), 140) << "the close button does not stand out from a light picture";

    EXPECT_EQ(next["house"]["video"], (nlohmann::json{{"up", true}, {"game", "Beta"}}))
        << "the end of a video hands over to the next game's";
    EXPECT_EQ(closed["house"]["video"]["up"], false) << "the close button did not stop the video";
    EXPECT_EQ(after["held"], false) << "the game goes on once the video is closed";
}

TEST(WindowlessTest, WithoutADisplayTheGameSaysSoAndPointsAtHeadless) {
    TempDir dir;
    GallopRun run = RunGallop({"--data-dir", dir.path(), "--seconds", "0"}, "",
                              {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("no display"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
    GallopRun shot = RunGallop({"--headless", "--screenshot", dir / "x.png"});
    EXPECT_EQ(shot.status, 2);
    EXPECT_NE(shot.err.find("needs the window"), std::string::npos) << shot.err;
}

}  // namespace
