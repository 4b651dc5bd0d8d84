// Taps on a full-screen panel or overlay, or on a house ad, never reach what lies beneath it: every
// scene of the game is walked, each such view raised over everything drawn before it, and tapped
// all over.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UILayout.h"
#include "gameplay/GamePlayController.h"
#include "support/HeadlessGamePlayTest.h"

namespace {

constexpr Vec2 kScreen{1280, 720};

class OverlayTapTest : public HeadlessGamePlayTest {
protected:
    // The house ads over the scene, as the presenter puts them up (its canvas draws above the
    // scenes' own).
    static void AddHouseAds() {
        GameObject* canvas = GameObject::Create("HouseAds");
        canvas->AddComponent<Canvas>()->sortOrder = 10;
        for (const char* name : {"HouseInterstitial", "HouseVideo"}) {
            auto templ = Resources::Load(name);
            ASSERT_NE(templ, nullptr) << name;
            Instantiate(*templ, canvas);
        }
    }

    static int IndexOf(const GameObject* o) {
        const auto& all = UILayout::elements();
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].object == o) return static_cast<int>(i);
        return -1;
    }
    static std::string PathOf(const GameObject* o) {
        std::string path = o->name;
        for (const GameObject* p = o->parent(); p; p = p->parent()) path = p->name + "/" + path;
        return path;
    }
    // Taps over `overlay` as laid out now; the first one that lands beneath it, or "".
    static std::string TapAllOver(GameObject* overlay) {
        const int index = IndexOf(overlay);
        const ScreenRect area = UILayout::Find(overlay)->rect;
        std::vector<Vec2> taps;
        for (int gx = 0; gx < 32; ++gx)
            for (int gy = 0; gy < 18; ++gy)
                taps.push_back(
                    {area.x + (gx + 0.5f) * area.width / 32, area.y + (gy + 0.5f) * area.height / 18});
        for (const UIElement& e : UILayout::elements())
            if (e.interactable() && area.Contains(e.rect.center())) taps.push_back(e.rect.center());
        for (Vec2 at : taps) {
            const UIElement* hit = UILayout::HitTest(at);
            if (hit && IndexOf(hit->object) < index)
                return PathOf(overlay) + " lets a tap at (" + std::to_string(std::lround(at.x)) + ", " +
                       std::to_string(std::lround(at.y)) + ") reach " + PathOf(hit->object);
        }
        return "";
    }
    static bool IsHouseAd(const GameObject* o) {
        return o->name == "Ad" && o->parent() && o->parent()->name.starts_with("House");
    }

    // The views that must keep taps to themselves: whatever draws an image over the whole screen,
    // and the house ads' panels. Found by raising each image whose parent is up.
    static std::vector<GameObject*> Overlays() {
        std::vector<GameObject*> found;
        for (GameObject* o : AllObjects()) {
            if (!o->GetComponent<Image>() || !o->parent() || !o->parent()->activeInHierarchy()) continue;
            const bool wasActive = o->activeSelf();
            o->SetActive(true);
            UILayout::Resolve(kScreen);
            const UIElement* e = UILayout::Find(o);
            const bool fullScreen = e && e->rect.x <= 0 && e->rect.y <= 0 && e->rect.width >= kScreen.x &&
                                    e->rect.height >= kScreen.y;
            if (fullScreen || IsHouseAd(o)) found.push_back(o);
            o->SetActive(wasActive);
        }
        return found;
    }

    // Raises each overlay over the scene as it is, and over each overlay drawn before it, and taps a
    // grid over it and the middle of every control beneath it. Returns what a tap reached beneath.
    static std::vector<std::string> LeaksIn(const std::string& scene, std::vector<std::string>& walked) {
        std::vector<GameObject*> overlays = Overlays();
        EXPECT_FALSE(overlays.empty()) << scene;
        for (GameObject* o : overlays) o->SetActive(true);
        UILayout::Resolve(kScreen);
        std::stable_sort(overlays.begin(), overlays.end(),
                         [](GameObject* a, GameObject* b) { return IndexOf(a) < IndexOf(b); });

        std::vector<std::string> leaks;
        for (size_t k = 0; k < overlays.size(); ++k) {
            walked.push_back(scene + ": " + PathOf(overlays[k]));
            for (size_t under = 0; under <= k; ++under) {  // `k` itself: no other overlay beneath
                for (size_t j = 0; j < overlays.size(); ++j) overlays[j]->SetActive(j == k || j == under);
                UILayout::Resolve(kScreen);
                if (std::string leak = TapAllOver(overlays[k]); !leak.empty()) {
                    leaks.push_back(scene + ": " + leak);
                    break;
                }
            }
        }
        for (GameObject* o : overlays) o->SetActive(false);
        return leaks;
    }
};

TEST_F(OverlayTapTest, NoTapOnAFullScreenPanelOverlayOrHouseAdReachesWhatIsBeneathIt) {
    std::vector<std::string> walked;
    Engine::Start("Consent");
    Engine::RunFrame();  // the consent panel comes up on a first start
    ASSERT_TRUE(Find("Canvas/ConsentPanel")->activeInHierarchy());
    std::vector<std::string> leaks = LeaksIn("Consent", walked);

    for (const char* scene : {"MainMenu", "GamePlay"}) {
        SceneManager::LoadSceneNow(scene);
        Engine::RunFrame();
        AddHouseAds();
        for (const std::string& leak : LeaksIn(scene, walked)) leaks.push_back(leak);
    }
    EXPECT_THAT(leaks, ::testing::IsEmpty());
    EXPECT_THAT(walked, ::testing::IsSupersetOf(
                            {"Consent: Canvas/loadingScreen", "MainMenu: Canvas/settingPanel",
                             "MainMenu: Canvas/exitPanel", "MainMenu: Canvas/levelSelectionPanel",
                             "MainMenu: Canvas/loadingPanel", "MainMenu: Canvas/LoadingScreens",
                             "MainMenu: HouseAds/HouseInterstitial/Ad", "GamePlay: Canvas/pausePanel",
                             "GamePlay: Canvas/completePanel", "GamePlay: Canvas/failPanel",
                             "GamePlay: Canvas/loadingWindow", "GamePlay: HouseAds/HouseInterstitial/Ad",
                             "GamePlay: HouseAds/HouseVideo/Ad"}));
}

}  // namespace

namespace {

TEST_F(OverlayTapTest, ADoubleTapOnNextMovesOnOneLevel) {
    Boot(0, 8, 1);
    ASSERT_TRUE(Touch("Finish"));
    Seconds(2.5);
    ASSERT_TRUE(Active("completePanel"));
    Engine::RunFrame();  // lays the panel out
    const UIElement* next = UILayout::Find(Find("completePanel/NextButton"));
    ASSERT_NE(next, nullptr);
    const Vec2 at = next->rect.center();
    for (int tap = 0; tap < 2; ++tap) {
        Tap(at);
        Engine::RunFrame();
    }
    EXPECT_TRUE(Active("loadingWindow"));
    EXPECT_EQ(SaveData::Instance->LastSelectedLevel, 1);
    for (int i = 0; i < 4 * 60; ++i) Engine::RunFrame();
    EXPECT_EQ(SaveData::Instance->LastSelectedLevel, 1) << "the level just unlocked, not the one after";
    EXPECT_EQ(GamePlayController::Instance()->spawnedLevel()->name, "Level1");
}

}  // namespace
