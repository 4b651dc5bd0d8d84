// The menu scene's screens laid out at the window sizes a player meets (a desktop window, phones
// held either way, a phone's browser), measured rect by rect: the main menu's title over the horse,
// the house video centred on the More Games card with its close button beside the picture, and the
// selected level's bar under its button.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/media/Texture.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UILayout.h"
#include "support/HeadlessGamePlayTest.h"

namespace {

struct Screen {
    const char* name;
    Vec2 size;
};
void PrintTo(const Screen& s, std::ostream* out) {
    *out << s.name;
}
const Screen kScreens[] = {{"1280x720", {1280, 720}},
                           {"720x1280", {720, 1280}},
                           {"1080x2400", {1080, 2400}},
                           {"2400x1080", {2400, 1080}},
                           {"390x844", {390, 844}}};

float Right(const ScreenRect& r) {
    return r.x + r.width;
}
float Bottom(const ScreenRect& r) {
    return r.y + r.height;
}
// More than touching: by over half a pixel either way.
bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < Right(b) - 0.5f && b.x < Right(a) - 0.5f && a.y < Bottom(b) - 0.5f && b.y < Bottom(a) - 0.5f;
}
bool Inside(const ScreenRect& inner, const ScreenRect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && Right(inner) <= Right(outer) + 0.5f &&
           Bottom(inner) <= Bottom(outer) + 0.5f;
}

class MenuLayoutTest : public HeadlessGamePlayTest, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        HeadlessGamePlayTest::SetUp();
        Engine::Start("MainMenu");
        Engine::RunFrame();
        // The house ads' canvas as the presenter has it, over the scene's own.
        GameObject* canvas = GameObject::Create("HouseAds");
        canvas->AddComponent<Canvas>()->sortOrder = 10;
        Instantiate(*Resources::Load("HouseVideo"), canvas);
    }
    // `path`'s rect with the screen laid out at the size under test.
    static ScreenRect RectOf(const std::string& path) {
        UILayout::Resolve(GetParam().size);
        const UIElement* e = UILayout::Find(Find(path));
        EXPECT_NE(e, nullptr) << path << " is not laid out";
        return e ? e->rect : ScreenRect{};
    }
};

}  // namespace

TEST_P(MenuLayoutTest, TheHouseVideoIsCentredOnTheMoreGamesCardWithItsCloseButtonBesideThePicture) {
    Find("Canvas/moreGamesPanel")->SetActive(true);
    Find("HouseVideo/Ad")->SetActive(true);
    const Vec2 screen = GetParam().size;
    const ScreenRect card = RectOf("moreGamesPanel/card");
    const ScreenRect picture = RectOf("HouseVideo/Ad/videoTexture");
    const ScreenRect close = RectOf("HouseVideo/Ad/closeButton");

    EXPECT_NEAR(picture.center().x, card.center().x, 1) << "the picture sits off the card's centre";
    EXPECT_TRUE(Inside(picture, card)) << "the picture runs off the card";
    EXPECT_NEAR(picture.width / picture.height, 16.0f / 9.0f, 0.02f) << "the promos are 16:9";
    EXPECT_FALSE(Overlap(close, picture)) << "the close button covers the picture";
    EXPECT_TRUE(Inside(close, card)) << "the close button is off the card";
    EXPECT_TRUE(Inside(close, {0, 0, screen.x, screen.y}));
    EXPECT_GE(std::min(close.width, close.height), RectOf("moreGamesPanel/BackButton").height)
        << "a smaller target for a thumb than the card's own buttons";
    for (const char* path :
         {"moreGamesPanel/titleTxt", "moreGamesPanel/DeveloperPageButton", "moreGamesPanel/BackButton"}) {
        const ScreenRect r = RectOf(path);
        EXPECT_TRUE(Inside(r, card)) << path << " is off the card";
        EXPECT_FALSE(Overlap(r, picture)) << path << " covers the picture";
    }
}

// Upright, the title and the balance stay close over the horse (on its stand about the middle of
// the screen, the camera's target) rather than at the top of the sky, and the buttons stay under it;
// on its side the menu keeps its column beside the horse.
TEST_P(MenuLayoutTest, TheMainMenusTitleHangsOverTheHorseAndItsButtonsSitBelowIt) {
    const Vec2 screen = GetParam().size;
    const ScreenRect horse{screen.x * 0.4f, screen.y * 0.43f, screen.x * 0.2f, screen.y * 0.15f};
    const ScreenRect title = RectOf("menuPanel/titleTxt"), coins = RectOf("menuPanel/coinsTxt");
    const ScreenRect play = RectOf("menuPanel/PlayButton");
    if (screen.x > screen.y) {  // on its side: one column left of the horse, title on top
        for (const ScreenRect& r : {title, coins, play}) EXPECT_LT(Right(r), horse.x) << "over the horse";
        EXPECT_LT(Bottom(coins), play.y);
        return;
    }
    EXPECT_LT(Bottom(coins), horse.y) << "the balance covers the horse";
    EXPECT_LT(horse.y - Bottom(coins), screen.y * 0.16f) << "an empty sky between the title and the horse";
    EXPECT_GT(title.y, screen.y * 0.08f) << "the title is pressed against the top";
    EXPECT_GT(play.y, Bottom(horse)) << "the Play button covers the horse";
    EXPECT_GT(play.center().y, screen.y * 0.5f) << "the Play button is out of a thumb's reach";
}

// The bar marking the selected level is exactly as wide as the button's face (the button picture's
// opaque part), and sits under it.
TEST_P(MenuLayoutTest, TheSelectedLevelsBarIsAsWideAsItsButton) {
    Find("Canvas/levelSelectionPanel")->SetActive(true);
    Find("Level01/selectionMarker")->SetActive(true);
    std::string error;
    auto picture = Texture::LoadFile(Assets::PathOf("ui/button.png"), &error);
    ASSERT_TRUE(picture) << error;
    // The face's first and last opaque column along the picture's middle row.
    const int row = picture->height() / 2;
    int first = -1, last = -1;
    for (int x = 0; x < picture->width(); ++x)
        if (picture->pixels()[(static_cast<size_t>(row) * picture->width() + x) * 4 + 3] >= 128) {
            if (first < 0) first = x;
            last = x;
        }
    ASSERT_GE(first, 0);
    const float inset = first, insetRight = picture->width() - 1 - last;
    ASSERT_EQ(inset, insetRight) << "the face is not centred in its picture";

    const ScreenRect button = RectOf("levelSelectionPanel/Level01");
    const ScreenRect bar = RectOf("Level01/selectionMarker");
    const float scale = UILayout::ScaleFor(GetParam().size, {1920, 1080});  // pixels a border pixel takes
    EXPECT_NEAR(bar.x, button.x + inset * scale, 1) << "the bar's left end is off the face's";
    EXPECT_NEAR(Right(bar), Right(button) - inset * scale, 1) << "the bar's right end is off the face's";
    EXPECT_GE(bar.y, Bottom(button) - 4 * scale) << "the bar is not under the button";
}

INSTANTIATE_TEST_SUITE_P(MenuLayout, MenuLayoutTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == 'x') c = '_';
                             return "s" + name;
                         });
