// The small ad behaviours: the safe-area decision and the panels that start or stop the house video.
#include <gmock/gmock.h>

#include "ads/AdSafeAreaManager.h"
#include "ads/SafeAreaRect.h"
#include "ads/ShowCrossPromoVideoDisable.h"
#include "ads/ShowCrossPromoVideoEnable.h"
#include "engine/ui/UIRect.h"
#include "tests/ads/AdsFixture.h"

namespace {

class AdSupportTest : public AdsTest {
protected:
    // Builds a manager the way a scene would, with its banner space as a child; the child comes
    // back through space so a test can check whether it was switched on.
    AdSafeAreaManager* MakeManager(GameObject** space) {
        GameObject* o = GameObject::Create("AdSafeAreaManager");
        // Inactive while it is wired, so that adSpaceUI is already set when the manager is
        // activated below.
        o->SetActive(false);
        auto* m = o->AddComponent<AdSafeAreaManager>();
        *space = GameObject::Create("adSpaceUI", o);
        m->adSpaceUI = Handle<GameObject>(*space);
        o->SetActive(true);
        return m;
    }
    UIRect* MakePanel() {
        GameObject* o = GameObject::Create("Panel");
        auto* r = o->AddComponent<UIRect>();
        auto* s = o->AddComponent<SafeAreaRect>();
        // Fractions unlike the full-stretch anchors (0,0) to (1,1), so a test can tell an applied
        // safe area from an untouched panel.
        s->rect = SafeRect{0.1f, 0.2f, 0.9f, 0.8f};
        return r;
    }
};

}  // namespace

TEST_F(AdSupportTest, TheFirstManagersReachabilityDecidesForTheWholeRun) {
    for (bool online : {false, true}) {
        SCOPED_TRACE(online);
        // Each pass needs a fresh run, because the first decision holds until teardown. These
        // calls come on top of the framework's own pair, so SetUp and TearDown both have to bear
        // running twice in a row.
        SetUp();
        Reachability::Set(online ? NetworkReachability::ReachableViaCarrierDataNetwork
                                 : NetworkReachability::NotReachable);
        GameObject* space = nullptr;
        AdSafeAreaManager* m = MakeManager(&space);
        EXPECT_EQ(space->activeSelf(), online);
        // The connection flips after the manager has decided. In the online pass the panel must
        // still take 0.1, 0.2, 0.9 and 0.8 although the network is now gone; in the offline pass
        // it must stay stretched.
        Reachability::Set(online ? NetworkReachability::NotReachable
                                 : NetworkReachability::ReachableViaLocalAreaNetwork);
        UIRect* panel = MakePanel();
        Engine::Step(0.1f);
        EXPECT_EQ(panel->anchorMin, (online ? Vec2{0.1f, 0.2f} : Vec2{0, 0}));
        EXPECT_EQ(panel->anchorMax, (online ? Vec2{0.9f, 0.8f} : Vec2{1, 1}));

        GameObject* laterSpace = nullptr;
        // Created under the flipped connection, so a second manager that took over would also
        // reverse the decision checked below.
        AdSafeAreaManager* later = MakeManager(&laterSpace);
        EXPECT_TRUE(later->gameObject()->IsDestroyed());
        EXPECT_EQ(AdSafeAreaManager::Instance(), m);
        EXPECT_EQ(m->DoApplySafeArea(), online);
        TearDown();
    }
}

TEST_F(AdSupportTest, AnElementThatStartsBeforeAnyManagerKeepsItsAnchors) {
    UIRect* panel = MakePanel();
    Engine::Step(0.1f);
    EXPECT_EQ(panel->anchorMin, (Vec2{0, 0}));
}

TEST_F(AdSupportTest, VideoPanelsStartTheHouseVideoOnceAndStopItOnHiding) {
    PromoteGames({"Alpha", "Beta"});
    QuarrowAds* house = MakePresenter();
    GameObject* panel = GameObject::Create("MoreGamesPanel");
    panel->SetActive(false);
    panel->AddComponent<ShowCrossPromoVideoEnable>()->showVideo = true;
    panel->AddComponent<ShowCrossPromoVideoDisable>()->showVideo = false;
    panel->SetActive(true);
    EXPECT_TRUE(house->isShowingVideo());
    // The counter goes up when a video starts: 1 after the first showing, and still 1 after the
    // repeated OnEnable.
    EXPECT_EQ(house->videoAdCounter, 1);
    // Shown again without being hidden: the enabling runs again, the video does not start again.
    panel->GetComponent<ShowCrossPromoVideoEnable>()->OnEnable();
    EXPECT_EQ(house->videoAdCounter, 1);
    panel->SetActive(false);
    EXPECT_FALSE(house->isShowingVideo());
}

TEST_F(AdSupportTest, VideoPanelsWithoutAPresenterDoNothing) {
    GameObject* panel = GameObject::Create("MoreGamesPanel");
    panel->AddComponent<ShowCrossPromoVideoEnable>()->showVideo = true;
    panel->SetActive(false);
    EXPECT_EQ(QuarrowAds::Instance(), nullptr);
}
