// The placement policy: each place's switch, read afresh from the save record's document.
#include <gmock/gmock.h>

#include "ads/InterstitialPlacement.h"
#include "tests/ads/AdsFixture.h"

namespace {

// Asks the placement policy for interstitials and checks which source, the simulated network or
// the house presenter, ends up on screen. Request is the usual path: it writes a place's record
// into `doc`, makes the call, reads both outcomes and clears the screen for the next request.
// Tests that need a missing record or a replaced document call the policy directly, because
// Request would write the record first. The last test covers only how the interval is stored.
class InterstitialPlacementTest : public AdsTest {
protected:
    // Sets the switch of `place` and requests there; returns (network shows, house interstitial up).
    std::pair<int, bool> Request(AdPlacement place, bool canUse, int priority) {
        doc->Placement(place) = AdPlacements{canUse, static_cast<AdPriority>(priority)};
        const int before = Net(AdFormat::Interstitial).shows;
        InterstitialPlacement::ShowInterstitialAd(place);
        // Read before the hide below, which would otherwise make this false each time. A null
        // `house_` counts as no house interstitial.
        bool houseUp = house_ && HouseInterstitialUp(house_);
        if (house_) house_->HideInterstitialAd();
        SimulatedNetwork::CloseShowing();
        Seconds(0.5f);
        return {Net(AdFormat::Interstitial).shows - before, houseUp};
    }
    // Null until a test stores its presenter. A test that destroys the presenter must clear this
    // too, because Request dereferences it whenever it isn't null.
    QuarrowAds* house_ = nullptr;
};

}  // namespace

TEST_F(InterstitialPlacementTest, EachPriorityPicksItsSource) {
    MakeController();
    PromoteGames({"Alpha"});
    house_ = MakePresenter();
    struct Case {
        bool canUse;
        int priority;
        int networkShows;
        bool house;
    };
    // Priority 0 goes to the network, 1 to the house ad, and 2 to the network while it can serve.
    // A switch that is off blocks either source, and the out-of-range 7 and -1 show nothing
    // instead of falling to a default.
    for (Case c :
         {Case{true, 0, 1, false}, Case{true, 1, 0, true}, Case{true, 2, 1, false}, Case{false, 0, 0, false},
          Case{false, 1, 0, false}, Case{true, 7, 0, false}, Case{true, -1, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "canUse " << c.canUse << ", priority " << c.priority);
        auto [shows, house] = Request(AdPlacement::canShowAdOnCompleteScreen, c.canUse, c.priority);
        EXPECT_EQ(shows, c.networkShows);
        EXPECT_EQ(house, c.house);
    }
}

TEST_F(InterstitialPlacementTest, BothFallsBackToTheHouseInterstitialLikeNetwork) {
    MakeController();
    PromoteGames({"Alpha"});
    house_ = MakePresenter();
    Reachability::Set(NetworkReachability::NotReachable);
    for (int priority : {0, 2}) {
        SCOPED_TRACE(priority);
        auto [shows, house] = Request(AdPlacement::canShowAdOnHomeButton, true, priority);
        EXPECT_EQ(shows, 0);
        EXPECT_TRUE(house);
    }
}

TEST_F(InterstitialPlacementTest, CrossPromoIgnoresRemoveAdsAndEnableAds) {
    MakeController();
    PromoteGames({"Alpha"});
    house_ = MakePresenter();
    SaveData::Instance->RemoveAds = true;
    doc->enableAds = false;
    EXPECT_EQ(Request(AdPlacement::canShowAdOnPauseScreen, true, 1), std::make_pair(0, true));
    // Nothing shows here, unlike when offline: under these settings a refused network request
    // isn't passed on to the house ad, though the line above proves that one is available.
    EXPECT_EQ(Request(AdPlacement::canShowAdOnPauseScreen, true, 0), std::make_pair(0, false));
}

TEST_F(InterstitialPlacementTest, WithoutTheRightControllerNothingShows) {
    PromoteGames({"Alpha"});
    house_ = MakePresenter();
    EXPECT_EQ(Request(AdPlacement::canShowAdOnMenuPlayButton, true, 0), std::make_pair(0, false))
        << "no house fall-back without a network controller";
    Destroy(house_->gameObject());
    house_ = nullptr;
    Seconds(0.1f);
    MakeController();
    // The fall-back runs one way: a cross-promotion request without a presenter isn't handed to
    // the network controller.
    EXPECT_EQ(Request(AdPlacement::canShowAdOnMenuPlayButton, true, 1), std::make_pair(0, false));
}

TEST_F(InterstitialPlacementTest, APlaceWithoutARecordShowsNothing) {
    MakeController();
    doc->canShowAdOnRestartButton.reset();
    InterstitialPlacement::ShowInterstitialAd(AdPlacement::canShowAdOnRestartButton);
    EXPECT_FALSE(SimulatedNetwork::IsShowing());
    EXPECT_FALSE(
        InterstitialPlacement::CheckPlaceHolderForInterstitialAd(AdPlacement::canShowAdOnRestartButton));
}

TEST_F(InterstitialPlacementTest, ADocumentReplacedInTheSaveRecordTakesEffectAtTheNextRequest) {
    MakeController();
    GameMetaLoader::Instance().GetGameMeta();  // the loader caches the first document
    auto replacement = std::make_shared<MainJSONData>(*doc);
    replacement->canShowAdOnMenuExitButton = AdPlacements{false, AdPriority::Network};
    // The exit switch is turned off in the copy alone, and `doc` still points at the first
    // document, so a policy reading the loader's cached one would miss the change.
    SaveData::Instance->mainJSON = replacement;
    InterstitialPlacement::ShowInterstitialAd(AdPlacement::canShowAdOnMenuExitButton);
    EXPECT_FALSE(SimulatedNetwork::IsShowing());
    InterstitialPlacement::ShowInterstitialAd(AdPlacement::canShowAdOnMenuPlayButton);
    EXPECT_TRUE(SimulatedNetwork::IsShowing());
    EXPECT_EQ(Net(AdFormat::Interstitial).placement, "canShowAdOnMenuPlayButton");
}

// The document's minimum interval between interstitials: counted from the last one on screen,
// whichever source served it, in real time; a request too soon shows nothing and says so.
TEST_F(InterstitialPlacementTest, TheMinimumIntervalHoldsBackARequestTooSoonAfterTheLastAd) {
    MakeController();
    PromoteGames({"Alpha"});
    house_ = MakePresenter();
    doc->minInterstitialIntervalSeconds = 30;
    auto heldBack = [](const std::string& place) {
        int n = 0;
        for (const LogLine& l : Log::Lines())
            if (l.text.rfind("Interstitial at " + place + " held back: ", 0) == 0) ++n;
        return n;
    };

    EXPECT_EQ(Request(AdPlacement::canShowAdOnRestartButton, true, 0), std::make_pair(1, false));
    Seconds(10);
    EXPECT_EQ(Request(AdPlacement::canShowAdOnCompleteScreen, true, 1), std::make_pair(0, false));
    EXPECT_EQ(heldBack("canShowAdOnCompleteScreen"), 1);
    EXPECT_EQ(Request(AdPlacement::canShowAdOnFailScreen, true, 0), std::make_pair(0, false));
    // Each Request adds 0.5 s, so the network ad comes at 0, the refusals at 10.5 and 11, and the
    // next request at 31.5. That is over 30 s after the ad but only 20.5 s after the last refusal:
    // a refused request must not restart the interval.
    Seconds(20);
    EXPECT_EQ(Request(AdPlacement::canShowAdOnCompleteScreen, true, 1), std::make_pair(0, true))
        << "30 s after the network ad: the house one shows";
    EXPECT_EQ(Request(AdPlacement::canShowAdOnRestartButton, true, 0), std::make_pair(0, false))
        << "and counts as the last one";
    EXPECT_EQ(heldBack("canShowAdOnRestartButton"), 1);

    doc->minInterstitialIntervalSeconds.reset();  // absent: no minimum, as before
    // This comes one second after the house ad, and the next request half a second later, yet both
    // show.
    EXPECT_EQ(Request(AdPlacement::canShowAdOnRestartButton, true, 0), std::make_pair(1, false));
    EXPECT_EQ(Request(AdPlacement::canShowAdOnCompleteScreen, true, 1), std::make_pair(0, true));
}

// An older document (and the save file that carries it) has no interval: it reads as none and is
// written back without the key, so the save file's text and hash stay as they were.
TEST_F(InterstitialPlacementTest, ADocumentWithoutTheIntervalKeepsItsText) {
    MainJSONData older;
    const std::string text = ToJson(older);
    EXPECT_EQ(text.find("minInterstitialIntervalSeconds"), std::string::npos);
    FromJsonOverwrite(R"({"minInterstitialIntervalSeconds": 45})", older);
    EXPECT_EQ(older.minInterstitialIntervalSeconds, 45.0f);
    // Once set, the key is written. The match includes the space after the colon, so it pins the
    // layout too.
    EXPECT_NE(ToJson(older).find("\"minInterstitialIntervalSeconds\": 45"), std::string::npos);
}
