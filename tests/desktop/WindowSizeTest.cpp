// The window at the sizes players hold: a laptop (1280x720), a phone upright (720x1280), a tall phone
// upright (1080x2400, narrower than the layouts' 9:16) and on its side (2400x1080), each through
// --window-size on one Xvfb screen large enough for all. At each, the consent card, the main menu, the
// horse screen, the level grid, the HUD and the complete panel keep every button on the screen and clear
// of the others, and the horse screen's panels leave the horse on its stand in view.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/media/Texture.h"
#include "support/RunGallop.h"
#include "support/TestHttpServer.h"
#include "support/XvfbDisplay.h"

namespace {

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    bool Overlaps(const Box& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
    bool Inside(float width, float height) const {
        return x >= 0 && y >= 0 && x + w <= width && y + h <= height;
    }
};

class WindowSizeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { display = new XvfbDisplay("2400x2400x24"); }
    static void TearDownTestSuite() {
        delete display;
        display = nullptr;
    }
    void SetUp() override {
        if (!display->available()) GTEST_SKIP() << "window tests skipped: " << display->reason();
    }

    // Runs `script` in a window of `size`; answers of `print rect` by path.
    std::map<std::string, Box> Run(const std::string& size, const std::string& script, GallopRun& run) {
        std::ofstream(dir / "run.script") << script;
        std::filesystem::remove_all(dir / "data");
        run = RunGallop({"--window-size", size, "--data-dir", dir / "data", "--offline", "--config-url",
                         "http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort()) + "/x.json",
                         "--dt", "0.05", "--script", dir / "run.script"},
                        "",
                        {{"DISPLAY", display->name()},
                         {"LIBGL_ALWAYS_SOFTWARE", "1"},
                         {"ASAN_OPTIONS", "detect_leaks=0"}});
        std::map<std::string, Box> rects;
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("{\"path\"", 0) != 0) continue;
            auto j = nlohmann::json::parse(line);
            if (j.contains("rect"))
                rects[j["path"]] = {j["rect"][0], j["rect"][1], j["rect"][2], j["rect"][3]};
        }
        return rects;
    }

    inline static XvfbDisplay* display = nullptr;
    TempDir dir;
};

const char* const kConsent[] = {"Canvas/ConsentPanel", "Canvas/titleTxt"};
const char* const kConsentButtons[] = {"ConsentPanel/AcceptButton", "ConsentPanel/PolicyButton"};
const char* const kMenuButtons[] = {"menuPanel/PlayButton",      "menuPanel/SettingsButton",
                                    "menuPanel/MoreGamesButton", "menuPanel/ExitButton",
                                    "menuPanel/RateButton",      "menuPanel/ShareButton",
                                    "menuPanel/InstagramButton", "menuPanel/FacebookButton",
                                    "menuPanel/YouTubeButton",   "menuPanel/titleTxt"};
// The HUD's top bar and what hangs below it, as the first ride begins.
const char* const kHud[] = {"TopBar/CoinIcon",    "TopBar/coinTxt",     "TopBar/timeTxt",
                            "TopBar/healthIcons", "TopBar/PauseButton", "Canvas/courseProgress",
                            "Canvas/controlsHint"};
// The complete panel, and the ad note ("Loading ad...") raised over it as it opens.
const char* const kCompletePanel[] = {"completePanel/Card",
                                      "completePanel/NextButton",
                                      "completePanel/DoubleRewardButton",
                                      "completePanel/RestartButton",
                                      "completePanel/HomeButton",
                                      "completePanel/StarSlot1",
                                      "AdsController/interstitialLoadingScreen"};
// The complete panel's buttons and the stars above them.
const char* const kCompleteButtons[] = {"completePanel/NextButton",    "completePanel/DoubleRewardButton",
                                        "completePanel/RestartButton", "completePanel/HomeButton",
                                        "completePanel/StarSlot0",     "completePanel/StarSlot2"};
const char* const kLevelGrid[] = {
    "levelSelectionPanel/Level01",    "levelSelectionPanel/Level02",         "levelSelectionPanel/Level03",
    "levelSelectionPanel/Level04",    "levelSelectionPanel/Level05",         "levelSelectionPanel/Level06",
    "levelSelectionPanel/Level07",    "levelSelectionPanel/Level08",         "levelSelectionPanel/PlayButton",
    "levelSelectionPanel/BackButton", "levelSelectionPanel/FreeCoinsButton", "levelSelectionPanel/Cointxt",
    "levelSelectionPanel/coinIcon",   "levelSelectionPanel/titleTxt"};
// The on-screen controls, shown by a press on the game, and the pause button above them.
const char* const kControls[] = {"playerControls/LeftButton", "playerControls/RightButton",
                                 "playerControls/GasButton",  "playerControls/BrakeButton",
                                 "playerControls/JumpButton", "playerControls/SprintButton",
                                 "TopBar/PauseButton",        "TopBar/coinTxt"};
const char* const kHorseScreen[] = {"horseSelection/PlayButton", "horseSelection/BackButton",
                                    "NextContainer/NextButton",  "horseSelection/PlayerInfoObject",
                                    "horseSelection/stats",      "horseSelection/PlayerName"};

// Consent to the complete panel, printing the rect of everything the test below looks at.
std::string RideToTheCompletePanel(const TempDir& dir) {
    std::string script = "frames 3\n";
    for (const char* path : kConsent) script += std::string("print rect ") + path + "\n";
    for (const char* path : kConsentButtons) script += std::string("print rect ") + path + "\n";
    script += "click ConsentPanel/AcceptButton\nwait 2.5\nscreenshot " + (dir / "menu.png") + "\n";
    for (const char* path : kMenuButtons) script += std::string("print rect ") + path + "\n";
    script += "click menuPanel/PlayButton\nwait 1\n";
    for (const char* path : kHorseScreen) script += std::string("print rect ") + path + "\n";
    script += "click horseSelection/PlayButton\nclick modeSelectionPanel/PlayButton\nwait 1\n";
    for (const char* path : kLevelGrid) script += std::string("print rect ") + path + "\n";
    script += "click levelSelectionPanel/PlayButton\nwait 6.5\ntouch Start\nframes 5\n";
    for (const char* path : kHud) script += std::string("print rect ") + path + "\n";
    script += "pointer 5 600 down\nframes 2\npointer 5 600 up\nframes 2\n";
    for (const char* path : kControls) script += std::string("print rect ") + path + "\n";
    // The ad note is up only the frame the panel opens and asks for its ad (offline, none comes).
    script +=
        "touch Finish\nwait 1.9\nframes 2\nprint rect AdsController/interstitialLoadingScreen\nwait 1.4\n";
    for (const char* path : kCompletePanel)
        if (std::string(path).rfind("Ads", 0) != 0) script += std::string("print rect ") + path + "\n";
    for (const char* path : {"completePanel/StarSlot0", "completePanel/StarSlot2"})
        script += std::string("print rect ") + path + "\n";
    return script;
}

struct ScreenSize {
    const char* flag;
    float width, height;
};
void PrintTo(const ScreenSize& size, std::ostream* out) {
    *out << size.flag;
}

// One window size a test: each is a ride from consent to the complete panel in its own window.
class EverySizeTest : public WindowSizeTest, public ::testing::WithParamInterface<ScreenSize> {};

}  // namespace

TEST_P(EverySizeTest, TheButtonsStayOnScreenApartAndTheHorseStaysInView) {
    const ScreenSize& size = GetParam();
    const std::string script = RideToTheCompletePanel(dir);
    GallopRun run;
    auto rects = Run(size.flag, script, run);
    ASSERT_EQ(run.status, 0) << run.err;
    std::string error;
    auto menu = Texture::LoadFile(dir / "menu.png", &error);
    ASSERT_TRUE(menu) << error;
    EXPECT_EQ(menu->width(), size.width) << "the window is not the size asked for";
    EXPECT_EQ(menu->height(), size.height);

    for (const auto& [screen, end] : {std::pair{std::begin(kConsent), std::end(kConsent)},
                                      std::pair{std::begin(kConsentButtons), std::end(kConsentButtons)},
                                      std::pair{std::begin(kMenuButtons), std::end(kMenuButtons)},
                                      std::pair{std::begin(kLevelGrid), std::end(kLevelGrid)},
                                      std::pair{std::begin(kCompleteButtons), std::end(kCompleteButtons)},
                                      std::pair{std::begin(kHorseScreen), std::end(kHorseScreen)},
                                      std::pair{std::begin(kHud), std::end(kHud)},
                                      std::pair{std::begin(kControls), std::end(kControls)}}) {
        for (const char* const* a = screen; a != end; ++a) {
            ASSERT_TRUE(rects.count(*a)) << "no rect for " << *a << "\n" << run.out;
            EXPECT_TRUE(rects[*a].Inside(size.width, size.height)) << *a << " runs off the screen";
            for (const char* const* b = a + 1; b != end; ++b)
                EXPECT_FALSE(rects[*a].Overlaps(rects[*b])) << *a << " and " << *b << " overlap";
        }
    }
    // The note clears the card and its buttons; the stars on the card's edge clear the clock.
    for (const char* path : kCompletePanel) {
        ASSERT_TRUE(rects.count(path)) << "no rect for " << path << "\n" << run.out;
        EXPECT_TRUE(rects[path].Inside(size.width, size.height)) << path << " runs off the screen";
    }
    const Box note = rects["AdsController/interstitialLoadingScreen"];
    for (const char* path : kCompletePanel) {
        if (std::string(path).rfind("Ads", 0) != 0) {
            EXPECT_FALSE(note.Overlaps(rects[path])) << "the ad note covers " << path;
        }
    }
    EXPECT_FALSE(rects["completePanel/StarSlot1"].Overlaps(rects["TopBar/timeTxt"]))
        << "a star covers the clock";

    // The horse on its stand, in the middle of the screen: no panel of its screen covers it.
    Box horse{size.width * 0.45f, size.height * 0.32f, size.width * 0.1f, size.height * 0.12f};
    for (const char* path : kHorseScreen)
        EXPECT_FALSE(rects[path].Overlaps(horse)) << path << " covers the horse";
}

INSTANTIATE_TEST_SUITE_P(
    WindowSizeTest, EverySizeTest,
    ::testing::Values(ScreenSize{"1280x720", 1280, 720}, ScreenSize{"720x1280", 720, 1280},
                      ScreenSize{"1080x2400", 1080, 2400}, ScreenSize{"2400x1080", 2400, 1080}),
    [](const ::testing::TestParamInfo<ScreenSize>& info) { return std::string("At") + info.param.flag; });

TEST_F(WindowSizeTest, AButtonLightensUnderThePointerAndShowsItsPressedPictureWhileHeld) {
    // The menu's Settings button at 1280 x 720, centred at (226, 360).
    GallopRun run;
    auto rects =
        Run("1280x720",
            "frames 3\nclick ConsentPanel/AcceptButton\nwait 2.5\nprint rect menuPanel/SettingsButton\n"
            "screenshot " +
                (dir / "normal.png") + "\npointer 226 360\nframes 2\nscreenshot " + (dir / "hover.png") +
                "\npointer 226 360 down\nframes 2\nscreenshot " + (dir / "pressed.png") +
                "\npointer 226 360 up\nframes 2\nprint rect settingPanel/SaveButton\n",
            run);
    ASSERT_EQ(run.status, 0) << run.err;
    Box b = rects["menuPanel/SettingsButton"];
    ASSERT_TRUE(b.x < 226 && 226 < b.x + b.w && b.y < 360 && 360 < b.y + b.h) << "the button moved";
    auto luma = [&](const std::string& name) {
        std::string error;
        auto t = Texture::LoadFile(dir / name, &error);
        EXPECT_TRUE(t) << error;
        if (!t) return 0.0;
        double sum = 0, n = 0;
        for (int y = static_cast<int>(b.y + b.h * 0.3f); y < b.y + b.h * 0.7f; ++y)
            for (int x = static_cast<int>(b.x + b.w * 0.75f); x < b.x + b.w * 0.95f; ++x, ++n) {
                const uint8_t* p = &t->pixels()[(static_cast<size_t>(y) * t->width() + x) * 4];
                sum += 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
            }
        return sum / n;
    };
    double normal = luma("normal.png"), hover = luma("hover.png"), pressed = luma("pressed.png");
    EXPECT_GT(hover, normal + 8) << "hover does not lighten the button";
    EXPECT_LT(pressed, normal - 8) << "held, the button does not look pressed";
    EXPECT_TRUE(rects.count("settingPanel/SaveButton")) << "the release did not click it";
}
