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
