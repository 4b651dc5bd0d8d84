// The full-screen ad placeholder without a window: it follows the simulated network, its close
// button needs a press and a release on it, a rewarded ad closed before its countdown ends earns
// nothing and after it earns the reward, and the time scale comes back once it is closed.
#include <gmock/gmock.h>

#include "engine/backend/sdl/AdOverlay.h"
#include "engine/scene/Registry.h"
#include "engine/time/GameHold.h"
#include "packages/mediation/MediationPackage.h"
#include "packages/mediation/MediationSdk.h"
#include "packages/mediation/SimulatedNetwork.h"
#include "support/EngineFixture.h"

namespace {

class AdJournal : public Component {
public:
    std::vector<std::string> heard;
    static void Register(ClassBinder<AdJournal>&) {}
    void Closed(const AdInfo&) { heard.push_back("closed"); }
    void Reward(const AdInfo&) { heard.push_back("reward"); }
    std::vector<std::string> Take() { return std::exchange(heard, {}); }
};

constexpr int width = 1280, height = 720;

class AdOverlayTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterMediation();
        RegisterComponent<AdJournal>("AdJournal");
        journal = GameObject::Create("Journal")->AddComponent<AdJournal>();
        MediationSdk::SetAutoPauseGame(true);
    }
    template <class Ad, class... Placement>
    void Show(Ad& ad, const Placement&... placement) {
        ad.onAdClosed.Clear();
        ad.onAdClosed.Add(journal, &AdJournal::Closed);
        ad.Load();
        Frames(5);
        ad.Show(placement...);
        Frames(1);
    }
    // The overlay's view of the frame at real time `now`.
    bool Update(double now) { return overlay.Update(now, width, height); }
    Vec2 CloseButton() {
        UiRect r = overlay.LayoutFor(width, height).close;
        return {(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2};
    }

    AdOverlay overlay;
    AdJournal* journal = nullptr;
};

}  // namespace

TEST_F(AdOverlayTest, TheCloseButtonClosesOnAPressAndReleaseOverItAndTheGameGoesOn) {
    Time::timeScale = 1;
    EXPECT_FALSE(Update(0));
    Show(MediationSdk::Interstitial(), std::string("canShowAdOnMenuPlayButton"));
    ASSERT_TRUE(Update(1));
    EXPECT_EQ(overlay.format(), AdFormat::Interstitial);
    EXPECT_TRUE(GameHold::IsHeld());

    // A press that began off the button, released over it, is no click; nor is one released elsewhere.
    overlay.Pointer({640, 360}, true);
    overlay.Pointer(CloseButton(), false);
    overlay.Pointer(CloseButton(), true);
    overlay.Pointer({640, 360}, false);
    EXPECT_TRUE(SimulatedNetwork::IsShowing());

    overlay.Pointer(CloseButton(), true);
    overlay.Pointer(CloseButton(), false);
    EXPECT_FALSE(SimulatedNetwork::IsShowing());
    EXPECT_FALSE(overlay.up());
    EXPECT_FALSE(GameHold::IsHeld());
    EXPECT_EQ(Time::timeScale, 1);
    Frames(1);
    EXPECT_THAT(journal->Take(), testing::ElementsAre("closed"));
    EXPECT_FALSE(Update(2));
}

TEST_F(AdOverlayTest, ARewardedAdEarnsOnlyWhenClosedAfterItsCountdown) {
    RewardedAd& ad = MediationSdk::Rewarded();
    ad.onAdRewardEarned.Add(journal, &AdJournal::Reward);
    struct Case {
        double closedAfter;
        std::vector<std::string> heard;
    };
    for (const Case& c : {Case{AdOverlay::rewardSeconds - 0.1, {"closed"}},
                          Case{AdOverlay::rewardSeconds, {"reward", "closed"}}}) {
        SCOPED_TRACE(c.closedAfter);
        Show(ad);
        journal->Take();
        // The countdown starts when the overlay first sees the show, not at some earlier time.
        ASSERT_TRUE(Update(100));
        EXPECT_DOUBLE_EQ(overlay.secondsLeft(), AdOverlay::rewardSeconds);
        ASSERT_TRUE(Update(100 + c.closedAfter));
        overlay.Close();  // Esc and B close the same way
        Frames(1);
        EXPECT_EQ(journal->Take(), c.heard);
        EXPECT_FALSE(Update(200));
    }
}

TEST_F(AdOverlayTest, ANewShowStartsItsCountdownAfresh) {
    RewardedAd& ad = MediationSdk::Rewarded();
    Show(ad);
    ASSERT_TRUE(Update(10));
    SimulatedNetwork::CloseShowing();  // closed by someone else (the runner's `ad close`)
    Show(ad);
    // Seen up both times without a frame in between that saw it down: still a new show.
    ASSERT_TRUE(Update(14));
    EXPECT_DOUBLE_EQ(overlay.secondsLeft(), AdOverlay::rewardSeconds);
    EXPECT_EQ(overlay.format(), AdFormat::Rewarded);
}

// On every shape of window the creative's card keeps the pictures' shape, stays on screen with its
// bands of text above and below it, and leaves the close button clear; the banner keeps 728 x 90.
TEST(AdOverlayLayoutTest, TheCardKeepsTheCreativesShapeOnScreenClearOfTheCloseButton) {
    auto inside = [](const UiRect& r, const UiRect& screen) {
        return r.x0 >= screen.x0 && r.y0 >= screen.y0 && r.x1 <= screen.x1 && r.y1 <= screen.y1;
    };
    for (auto [w, h] : {std::pair{1280, 720}, {1920, 1080}, {720, 1280}, {800, 480}, {2560, 800}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        AdOverlay::Layout l = AdOverlay().LayoutFor(w, h);
        EXPECT_NEAR((l.card.x1 - l.card.x0) / (l.card.y1 - l.card.y0), AdOverlay::cardAspect, 0.01);
        EXPECT_TRUE(inside(l.card, l.screen));
        EXPECT_TRUE(inside(l.below, l.screen));
        EXPECT_LT(l.above.y0, l.above.y1) << "no room for the label above the card";
        EXPECT_LE(l.above.y1, l.card.y0);
        EXPECT_GE(l.below.y0, l.card.y1);
        EXPECT_GT(l.below.y1 - l.below.y0, 100 * l.scale) << "no room for the countdown and the hint";
        EXPECT_TRUE(l.close.y1 <= l.card.y0 || l.close.x0 >= l.card.x1)
            << "the close button covers the picture";
        EXPECT_TRUE(inside(l.banner, l.screen));
        EXPECT_NEAR((l.banner.x1 - l.banner.x0) / (l.banner.y1 - l.banner.y0), 728.0f / 90, 0.01);
    }
}
