// The house-ad presenter: when house ads are on offer and how each format walks the games.
#include <gmock/gmock.h>

#include "tests/ads/AdsFixture.h"

namespace {

// Calls the house-ad presenter directly and checks which promoted game each format shows, through
// its counters, panels and callbacks. The games must be promoted before anything can show, and
// tests then change `doc` to see how the presenter reacts. Interstitials gives the rotation as a
// list of names, closing each ad before it asks for the next.
class QuarrowAdsTest : public AdsTest {
protected:
    // The games the interstitial shows for n requests, closing it after each.
    std::vector<std::string> Interstitials(QuarrowAds* house, int n) {
        std::vector<std::string> shown;
        for (int i = 0; i < n; ++i) {
            house->ShowInterstitialAd();
            // The name is read while the ad is still up. A "-" marks a request that showed
            // nothing, so the list keeps one entry per request.
            shown.push_back(HouseInterstitialUp(house) ? house->interstitial.Get()->shownGame : "-");
            house->HideInterstitialAd();
        }
        return shown;
    }
};

}  // namespace

TEST_F(QuarrowAdsTest, EachFormatRotatesThroughTheGamesOnItsOwnCounter) {
    PromoteGames({"Alpha", "Beta", "Gamma"});
    QuarrowAds* house = MakePresenter();
    EXPECT_THAT(Interstitials(house, 4), testing::ElementsAre("Alpha", "Beta", "Gamma", "Alpha"));
    house->ShowBanner();
    EXPECT_EQ(HouseBannerGame(house), "Alpha") << "the banner has its own counter";
    house->RefreshBanner();
    EXPECT_EQ(HouseBannerGame(house), "Beta");
    // The counter holds the index of the next game: four requests over three games take it through
    // 1, 2, 0 and back to 1. The two banner picks above leave it alone.
    EXPECT_EQ(house->interstitialAdCounter, 1);
}

TEST_F(QuarrowAdsTest, OneGameIsPickedEveryTime) {
    PromoteGames({"Solo"});
    QuarrowAds* house = MakePresenter();
    EXPECT_THAT(Interstitials(house, 3), testing::ElementsAre("Solo", "Solo", "Solo"));
    EXPECT_EQ(house->interstitialAdCounter, 0);
}

TEST_F(QuarrowAdsTest, ACounterPastAShortenedListStartsOver) {
    PromoteGames({"Alpha", "Beta", "Gamma"});
    QuarrowAds* house = MakePresenter();
    Interstitials(house, 2);
    // Two requests have left the counter at 2, while index 0 is now the only valid one. The list
    // is edited after the presenter was made, so it has to be checked at each request.
    doc->games->resize(1);
    EXPECT_THAT(Interstitials(house, 2), testing::ElementsAre("Alpha", "Alpha"));
}

TEST_F(QuarrowAdsTest, NothingIsOnOfferUnlessEveryConditionHolds) {
    for (int broken = 0; broken < 3; ++broken) {
        SCOPED_TRACE(broken);
        // Each pass breaks one condition and needs its own setup, or a condition broken earlier
        // could be what blocks the ads. The checks are EXPECTs, so a failure still reaches
        // TearDown.
        SetUp();
        PromoteGames({"Alpha"});
        if (broken == 0) doc->enableCrossPromotion = false;
        if (broken == 1) doc->isAllAdsDownloaded = false;
        if (broken == 2) doc->games->clear();
        QuarrowAds* house = MakePresenter();
        house->ShowBanner();
        house->ShowInterstitialAd();
        house->ShowVideoAd();
        EXPECT_EQ(HouseBannerGame(house), "");
        EXPECT_FALSE(HouseInterstitialUp(house));
        EXPECT_FALSE(house->isShowingVideo());
        TearDown();
    }
}

TEST_F(QuarrowAdsTest, ShowBannerWhileUpOnlyRehooksTheNetworkController) {
    PromoteGames({"Alpha", "Beta"});
    AdsController* ads = MakeController();
    QuarrowAds* house = MakePresenter();
    house->ShowBanner();
    ads->onBannerAdShowing = nullptr;
    house->ShowBanner();
    // With two games, a second pick would have shown Beta, so Alpha proves that the repeated call
    // left the counter alone.
    EXPECT_EQ(HouseBannerGame(house), "Alpha");
    ASSERT_TRUE(ads->onBannerAdShowing);
    ads->onBannerAdShowing();
    EXPECT_EQ(HouseBannerGame(house), "") << "the hook is the presenter's HideBanner";
}

TEST_F(QuarrowAdsTest, TheVideoStartsOnceAndStopsOnHide) {
    PromoteGames({"Alpha", "Beta"});
    QuarrowAds* house = MakePresenter();
    house->ShowVideoAd();
    house->ShowVideoAd();
    EXPECT_EQ(house->videoAdCounter, 1) << "the second call does nothing";
    int details = 0;
    for (const LogLine& l : Log::Lines()) details += l.text == "Have ads Details";
    EXPECT_EQ(details, 1);
    EXPECT_TRUE(house->isShowingVideo()) << "counted as showing though no video file exists";
    EXPECT_FALSE(Active(house->video.Get()->video.Ad)) << "no file: the panel stays hidden";
    house->HideVideo();
    house->ShowVideoAd();
    // Hiding lets the next request through, and the counter wraps from 1 to 0 over the two games.
    EXPECT_EQ(house->videoAdCounter, 0);
}

TEST_F(QuarrowAdsTest, TheCloseButtonUnlocksAndClosesThroughThePresenter) {
    PromoteGames({"Alpha"});
    QuarrowAds* house = MakePresenter();
    int closes = 0;
    house->onInterstitialClosed = [&] { ++closes; };
    house->ShowInterstitialAd();
    Button* close = house->interstitial.Get()->interstitialAd.closeButton.Get();
    EXPECT_FALSE(close->Press());
    Seconds(3.1f);
    EXPECT_TRUE(close->Press());
    EXPECT_FALSE(HouseInterstitialUp(house));
    EXPECT_EQ(closes, 1);
    house->ShowInterstitialAd();
    house->HideInterstitialAd();
    // Hiding from code reports the close just as the button does, and the callback set once serves
    // both ads.
    EXPECT_EQ(closes, 2) << "the callback is kept";
}

TEST_F(QuarrowAdsTest, ALaterPresenterDoesNotReplaceTheRegisteredOne) {
    QuarrowAds* first = MakePresenter();
    QuarrowAds* second = MakePresenter();
    EXPECT_EQ(QuarrowAds::Instance(), first);
    EXPECT_FALSE(second->IsDestroyed());
}
