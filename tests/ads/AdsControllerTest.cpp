// The network ad controller over the simulated network: the switches that stop each format, the
// hand-offs to the house ads, the one-shot reward, the app-open ad and saving on focus loss.
#include <gmock/gmock.h>
#include <sys/resource.h>

#include <csignal>

#include "ads/RewardedVideo.h"
#include "core/QWDataBase.h"
#include "tests/ads/AdsFixture.h"

namespace {

class AdsControllerTest : public AdsTest {};

// Compares the whole text, so a repeat written with a suffix such as " (2 times so far)" is not
// counted.
int LogCount(const std::string& text) {
    int n = 0;
    for (const LogLine& l : Log::Lines())
        if (l.text == text) ++n;
    return n;
}

}  // namespace

TEST_F(AdsControllerTest, StartLoadsAppOpenAndInterstitialAfterOneStepAndRewardedAfterTwo) {
    // Added by hand so that the test controls the time from the very first frame.
    GameObject* o = GameObject::Create("AdsController");
    o->AddComponent<AdsController>();
    Seconds(0.7f);
    EXPECT_FALSE(Net(AdFormat::Interstitial).loaded);
    Seconds(0.5f);  // 1.2 s: past the first 0.8 s step and the load latency
    EXPECT_TRUE(Net(AdFormat::Interstitial).loaded);
    EXPECT_TRUE(Net(AdFormat::AppOpen).loaded);
    EXPECT_FALSE(Net(AdFormat::Rewarded).loaded);
    // 2.0 s in total: past the second step at 1.6 s and the load latency after it.
    Seconds(0.8f);
    EXPECT_TRUE(Net(AdFormat::Rewarded).loaded);
    EXPECT_TRUE(MediationSdk::IsInitialized());
    EXPECT_FALSE(Net(AdFormat::Banner).loaded) << "the start routine requests no banner";
}

// What each switch stops, format by format.
TEST_F(AdsControllerTest, RemoveAdsAndEnableAdsStopTheirFormatsOnly) {
    // The first two members are the switches set for a row, the other four say which formats must
    // still work. With RemoveAds the interstitial and banner stop while rewarded and app-open
    // stay; with enableAds off only app-open is left.
    struct Case {
        bool removeAds, enableAds;
        bool interstitial, banner, rewarded, appOpen;
    };
    for (Case c : {Case{false, true, true, true, true, true}, Case{true, true, false, false, true, true},
                   Case{false, false, false, false, false, true}}) {
        SCOPED_TRACE(testing::Message() << "RemoveAds " << c.removeAds << ", enableAds " << c.enableAds);
        // A new fixture for each row, so that the show counts checked below start at zero.
        SetUp();
        SaveData::Instance->RemoveAds = c.removeAds;
        doc->enableAds = c.enableAds;
        AdsController* ads = MakeController(false);
        PromoteGames({"Alpha"});
        QuarrowAds* house = MakePresenter();

        ads->ShowInterstitialAds(AdPlacement::canShowAdOnMenuPlayButton);
        EXPECT_EQ(Active(ads->interstitialLoadingScreen), c.interstitial) << "loading screen";
        Seconds(0.2f);
        EXPECT_EQ(Net(AdFormat::Interstitial).shows, c.interstitial ? 1 : 0);
        // A game is promoted and a presenter exists, so a house ad could have come up: a
        // switched-off interstitial must not be replaced by one.
        EXPECT_FALSE(HouseInterstitialUp(house));
        // The result is ignored because the rows without an interstitial have nothing to close.
        // Where one is up it has to go first, since a video requested under a showing ad does not
        // open.
        SimulatedNetwork::CloseShowing();

        ads->RequestAndShowAdmobBanner();
        Seconds(0.5f);
        EXPECT_EQ(Net(AdFormat::Banner).showing, c.banner);
        EXPECT_EQ(Active(ads->bannerSafeArea), c.banner);

        int rewards = 0;
        ads->onRewardedVideoAdCompleted = [&] { ++rewards; };
        ads->ShowRewardedVideo();
        SimulatedNetwork::RewardShowing();
        Seconds(0.2f);
        EXPECT_EQ(rewards, c.rewarded ? 1 : 0);

        // Losing focus and regaining it is what brings up the app-open ad.
        Engine::SetFocus(false);
        Engine::SetFocus(true);
        EXPECT_EQ(Net(AdFormat::AppOpen).showing, c.appOpen);
        SimulatedNetwork::CloseShowing();
        TearDown();
    }
}

TEST_F(AdsControllerTest, OfflineALoadedInterstitialGivesWayToTheHouseOne) {
    AdsController* ads = MakeController();
    PromoteGames({"Alpha", "Beta"});
    QuarrowAds* house = MakePresenter();
    ASSERT_TRUE(Net(AdFormat::Interstitial).loaded);
    // Cut only after the load, so the network ad is ready and the missing connection alone sends
    // the request to the house.
    Reachability::Set(NetworkReachability::NotReachable);

    ads->ShowInterstitialAds(AdPlacement::canShowAdOnFailScreen);
    EXPECT_TRUE(HouseInterstitialUp(house));
    EXPECT_EQ(house->interstitial.Get()->shownGame, "Alpha");
    EXPECT_FALSE(Active(ads->interstitialLoadingScreen)) << "the house ad takes the loading screen down";
    EXPECT_EQ(Net(AdFormat::Interstitial).shows, 0);
}

TEST_F(AdsControllerTest, WithoutALoadedInterstitialTheHouseOneShows) {
    // Set before the controller exists, so that its very first load already fails.
    SimulatedNetwork::SetFill(AdFormat::Interstitial, false);
    AdsController* ads = MakeController();
    PromoteGames({"Alpha"});
    QuarrowAds* house = MakePresenter();
    ads->ShowInterstitialAds(AdPlacement::canShowAdOnMenuPlayButton);
    EXPECT_TRUE(HouseInterstitialUp(house));
}

TEST_F(AdsControllerTest, TheNetworkInterstitialCarriesThePlacementNameAndIsLoadedAgainAfterClosing) {
    AdsController* ads = MakeController();
    ads->ShowInterstitialAds(AdPlacement::canShowAdOnLevelSelectionPlayButton);
    // The opened report comes on a later frame, never inside the call.
    EXPECT_TRUE(Active(ads->interstitialLoadingScreen));
    EXPECT_TRUE(GameHold::IsHeld()) << "auto-pause";
    EXPECT_EQ(Time::timeScale(), 1) << "the time scale stays the game's";
    Seconds(0.1f);
    EXPECT_FALSE(Active(ads->interstitialLoadingScreen));
    EXPECT_EQ(Net(AdFormat::Interstitial).placement, "canShowAdOnLevelSelectionPlayButton");
    ASSERT_TRUE(SimulatedNetwork::CloseShowing());
    // The hold ends within the close call, with no frame in between; the reload needs the half
    // second that follows.
    EXPECT_FALSE(GameHold::IsHeld());
    Seconds(0.5f);
    EXPECT_TRUE(Net(AdFormat::Interstitial).loaded);
}

TEST_F(AdsControllerTest, AFailedOpenLeavesTheLoadingScreenToItsOwnTimerAndLoadsAgain) {
    AdsController* ads = MakeController();
    ads->ShowInterstitialAds(AdPlacement::canShowAdOnMenuPlayButton);
    // The opened event normally takes the loading screen down. A failed open leaves it up, yet
    // must still trigger the next load.
    ASSERT_TRUE(SimulatedNetwork::FailShowing());
    Seconds(0.5f);
    EXPECT_TRUE(Active(ads->interstitialLoadingScreen));
    EXPECT_TRUE(Net(AdFormat::Interstitial).loaded);
}

TEST_F(AdsControllerTest, AFailedBannerBringsTheHouseBannerAndALaterLoadHidesIt) {
    PromoteGames({"Alpha"});
    AdsController* ads = MakeController();
    QuarrowAds* house = MakePresenter();
    SimulatedNetwork::SetFill(AdFormat::Banner, false);
    ads->RequestAndShowAdmobBanner();
    Seconds(0.5f);
    EXPECT_EQ(HouseBannerGame(house), "Alpha");
    EXPECT_FALSE(ads->isBannerShowing);
    // The full line with code and reason must appear exactly once, so one failed request is
    // reported once.
    EXPECT_EQ(
        LogCount(
            "[SimulatedNetwork] OnBannerAdFailedToLoadEvent event received with error: code 204: No fill"),
        1);

    SimulatedNetwork::SetFill(AdFormat::Banner, true);
    ads->RequestAndShowAdmobBanner();
    Seconds(0.5f);
    EXPECT_TRUE(ads->isBannerShowing);
    // An empty name means that no house banner is up, so the two banners never end up on screen
    // together here.
    EXPECT_EQ(HouseBannerGame(house), "");
    EXPECT_TRUE(Net(AdFormat::Banner).showing);
    EXPECT_EQ(LogCount("[SimulatedNetwork] OnBannerAdLoadedEvent event received"), 1);
}

// A new request replaces the view that had loaded, so its failure leaves nothing on screen unless
// the house banner comes up.
TEST_F(AdsControllerTest, ABannerThatFailsAfterOneHadLoadedBringsTheHouseBanner) {
    PromoteGames({"Alpha"});
    AdsController* ads = MakeController();
    QuarrowAds* house = MakePresenter();
    ads->RequestAndShowAdmobBanner();
    Seconds(0.5f);
    // Both checks fix the starting point: the network banner is up and the house one is not, so
    // the house banner found at the end comes from the failed second request.
    ASSERT_TRUE(ads->isBannerShowing);
    ASSERT_EQ(HouseBannerGame(house), "");

    SimulatedNetwork::SetFill(AdFormat::Banner, false);
    ads->RequestAndShowAdmobBanner();  // the main menu again, coming back from a level
    Seconds(0.5f);
    EXPECT_FALSE(Net(AdFormat::Banner).showing);
    EXPECT_FALSE(ads->isBannerShowing);
    EXPECT_EQ(HouseBannerGame(house), "Alpha");
}

TEST_F(AdsControllerTest, AHouseInterstitialHidesTheNetworkBannerAndItsCloseRequestsANewOne) {
    PromoteGames({"Alpha"});
    // With no interstitial to load, the request below has to go to the house.
    SimulatedNetwork::SetFill(AdFormat::Interstitial, false);
    AdsController* ads = MakeController();
    QuarrowAds* house = MakePresenter();
    ads->RequestAndShowAdmobBanner();
    Seconds(0.5f);
    ASSERT_TRUE(ads->isBannerShowing);
    // Kept as a number because the controller swaps its view for a new one when the house ad
    // closes.
    const uint64_t firstView = ads->bannerAdView->id();

    ads->ShowInterstitialAds(AdPlacement::canShowAdOnHomeButton);
    EXPECT_TRUE(HouseInterstitialUp(house));
    EXPECT_FALSE(Net(AdFormat::Banner).showing);
    EXPECT_FALSE(ads->isBannerShowing);

    house->HideInterstitialAd();
    EXPECT_FALSE(HouseInterstitialUp(house));
    // The new view exists as soon as the close call returns, but its ad shows only after the load
    // latency.
    ASSERT_TRUE(ads->bannerAdView);
    EXPECT_NE(ads->bannerAdView->id(), firstView) << "a new banner view is requested";
    Seconds(0.5f);
    EXPECT_TRUE(Net(AdFormat::Banner).showing);
}

TEST_F(AdsControllerTest, ARewardedVideoClosedEarlyRunsNothingAndKeepsTheCallbackPending) {
    AdsController* ads = MakeController();
    int rewards = 0;
    ads->onRewardedVideoAdCompleted = [&] { ++rewards; };
    ads->ShowRewardedVideo();
    ASSERT_TRUE(SimulatedNetwork::CloseShowing());
    Seconds(0.5f);
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(ads->onRewardedVideoAdCompleted) << "still pending";

    // The callback is not set again: the one left from the closed video must serve this second
    // showing.
    ads->ShowRewardedVideo();  // loaded again after the close
    ASSERT_TRUE(SimulatedNetwork::RewardShowing());
    EXPECT_EQ(rewards, 0) << "the reward arrives on a later frame";
    Seconds(0.1f);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(ads->onRewardedVideoAdCompleted) << "one-shot";
}

TEST_F(AdsControllerTest, RewardedVideoDoesNothingOfflineOrWhenNotLoaded) {
    // Two refusals are tested in turn: online with nothing loaded, then loaded but offline. The
    // callback must survive both, as no reward was earned.
    SimulatedNetwork::SetFill(AdFormat::Rewarded, false);
    AdsController* ads = MakeController();
    ads->onRewardedVideoAdCompleted = [] {};
    ads->ShowRewardedVideo();
    EXPECT_FALSE(SimulatedNetwork::IsShowing());
    SimulatedNetwork::SetFill(AdFormat::Rewarded, true);
    Seconds(3);  // the SDK's retry after its delay
    ASSERT_TRUE(Net(AdFormat::Rewarded).loaded);
    Reachability::Set(NetworkReachability::NotReachable);
    ads->ShowRewardedVideo();
    EXPECT_FALSE(SimulatedNetwork::IsShowing());
    EXPECT_TRUE(ads->onRewardedVideoAdCompleted);
}

TEST_F(AdsControllerTest, TwoRewardedButtonsBeforeAnyRewardPayOnlyTheSecond) {
    Probe* first = GameObject::Create("FirstProbe")->AddComponent<Probe>();
    Probe* second = GameObject::Create("SecondProbe")->AddComponent<Probe>();
    AdsController* ads = MakeController();
    // Makes a button whose completion event calls Add(1) on its target's Probe, so the number of
    // each probe shows whose reward was paid.
    auto button = [](const char* name, Probe* target) {
        auto* b = GameObject::Create(name)->AddComponent<RewardedVideo>();
        b->onVideoComplete.calls.push_back({Handle<GameObject>(target->gameObject()), "Probe", "Add",
                                            std::make_shared<const nlohmann::ordered_json>(1)});
        return b;
    };
    RewardedVideo* doubleReward = button("DoubleRewardButton", first);
    RewardedVideo* skipLevel = button("SkipLevelButton", second);
    doubleReward->ShowVideoAd();
    // The controller has a single callback slot. This press opens no video but still replaces the
    // first button's callback, so the reward of the video already running goes to the second
    // probe: 0 and 1.
    skipLevel->ShowVideoAd();  // the first video is still up: this request opens nothing
    ASSERT_TRUE(SimulatedNetwork::RewardShowing());
    Seconds(0.2f);
    EXPECT_EQ(first->number, 0);
    EXPECT_EQ(second->number, 1);
    EXPECT_FALSE(ads->onRewardedVideoAdCompleted);
}

TEST_F(AdsControllerTest, RewardedVideoWithoutAControllerDoesNothing) {
    Probe* target = GameObject::Create("Target")->AddComponent<Probe>();
    auto* b = GameObject::Create("DoubleRewardButton")->AddComponent<RewardedVideo>();
    b->onVideoComplete.calls.push_back({Handle<GameObject>(target->gameObject()), "Probe", "Add",
                                        std::make_shared<const nlohmann::ordered_json>(1)});
    b->ShowVideoAd();
    Seconds(0.5f);
    EXPECT_EQ(target->number, 0);
    EXPECT_FALSE(SimulatedNetwork::IsShowing());
}

TEST_F(AdsControllerTest, FocusShowsTheAppOpenAdOnlyOnceRequested) {
    GameObject* o = GameObject::Create("AdsController");
    o->AddComponent<AdsController>();
    Engine::SetFocus(false);
    Engine::SetFocus(true);  // before the start routine requested it: nothing
    EXPECT_FALSE(SimulatedNetwork::IsShowing());
    // Past the first 0.8 s step and the load latency, so the app-open ad is now requested and
    // ready.
    Seconds(1.2f);
    Engine::SetFocus(false);
    Engine::SetFocus(true);
    EXPECT_TRUE(Net(AdFormat::AppOpen).showing);
    SimulatedNetwork::CloseShowing();
    Seconds(0.2f);
    EXPECT_EQ(LogCount("[SimulatedNetwork] OnAppOpenAdOpenedEvent event received"), 1);
    EXPECT_EQ(LogCount("[SimulatedNetwork] OnAppOpenAdClosedEvent event received"), 1);
    EXPECT_FALSE(Net(AdFormat::AppOpen).loaded) << "nothing loads another app-open ad";
}

// Offline the SDK retries the app-open load every 2 s: the first failure is written, the repeats only
// as a count.
TEST_F(AdsControllerTest, AnAppOpenLoadFailingAgainAndAgainOfflineIsWrittenOnceThenCounted) {
    // Offline before the controller exists, so that the first load fails as well.
    Reachability::Set(NetworkReachability::NotReachable);
    MakeController();
    // One try every 2 s makes about 30 failures in a minute: enough for the lines at 1, 2, 4, 8
    // and 16, too few for one at 32.
    Seconds(60);
    const std::string failed =
        "[SimulatedNetwork] OnAppOpenAdLoadFailedEvent event received with error: code -1009: No internet "
        "connection";
    std::vector<std::string> lines;
    // Searches for the event name inside the text, since the counted lines end in a suffix that an
    // exact comparison would miss.
    for (const LogLine& l : Log::Lines())
        if (l.text.find("OnAppOpenAdLoadFailedEvent") != std::string::npos) lines.push_back(l.text);
    EXPECT_THAT(lines,
                testing::ElementsAre(failed, failed + " (2 times so far)", failed + " (4 times so far)",
                                     failed + " (8 times so far)", failed + " (16 times so far)"));
}

TEST_F(AdsControllerTest, ASecondControllerDestroysItsOwnObjectAndTheFirstKeepsServing) {
    AdsController* first = MakeController();
    GameObject* copy = GameObject::Create("AdsController (copy)");
    copy->AddComponent<AdsController>();
    // Gone as soon as the component is added, before any frame runs.
    EXPECT_TRUE(copy->IsDestroyed());
    EXPECT_EQ(AdsController::Instance(), first);
    Seconds(0.2f);
    first->ShowInterstitialAds(AdPlacement::canShowAdOnMenuPlayButton);
    // Exactly one show: the copy neither took the first controller's place nor doubled its
    // requests.
    EXPECT_EQ(Net(AdFormat::Interstitial).shows, 1);
}

TEST_F(AdsControllerTest, InstanceIsNullWithoutAControllerAndOnceItIsDestroyed) {
    EXPECT_EQ(AdsController::Instance(), nullptr);
    AdsController* ads = MakeController();
    Destroy(ads->gameObject());
    // Null at once, without waiting for a frame to clean up.
    EXPECT_EQ(AdsController::Instance(), nullptr);
}

TEST_F(AdsControllerTest, NothingOfADestroyedControllerRunsWhenItsEventsArrive) {
    AdsController* ads = MakeController();
    PromoteGames({"Alpha"});
    QuarrowAds* house = MakePresenter();
    SimulatedNetwork::SetFill(AdFormat::Banner, false);
    ads->RequestAndShowAdmobBanner();
    ads->ShowRewardedVideo();
    // Destroyed while a banner failure is still on its way and a rewarded video is up, so both
    // report to a controller that no longer exists.
    Destroy(ads->gameObject());
    SimulatedNetwork::RewardShowing();
    Seconds(0.5f);
    EXPECT_EQ(HouseBannerGame(house), "") << "the failed banner's handler did not run";
    // The SDK's events outlive the component, so it has to take its handlers off them when
    // destroyed; one left behind would be called on a dead object.
    EXPECT_EQ(MediationSdk::Interstitial().onAdClosed.Count(), 0u);
    EXPECT_FALSE(Net(AdFormat::Rewarded).loaded) << "its closed handler did not load again";
}

TEST_F(AdsControllerTest, FocusLossAndQuitSaveTheGame) {
    MakeController();
    const std::string path = data_ / "SavedGame.json";
    SaveData::Instance->Coins = 42;
    Engine::SetFocus(false);
    // An empty save replaces the one in memory, so the 42 read below can only have come from the
    // file.
    SaveData::Instance = std::make_shared<SaveData>();
    QWDataBase::LoadProgress();
    EXPECT_EQ(SaveData::Instance->Coins, 42);
    // A different value from the one saved on focus loss, so that the earlier file cannot pass for
    // the save made on quitting.
    SaveData::Instance->Coins = 43;
    Engine::Quit();
    SaveData::Instance = std::make_shared<SaveData>();
    QWDataBase::LoadProgress();
    EXPECT_EQ(SaveData::Instance->Coins, 43);
}

// A full disk, made with a file-size limit so that it holds for root too.
TEST_F(AdsControllerTest, ASaveThatCannotBeWrittenIsLoggedAndThePreviousFileStays) {
    MakeController();
    SaveData::Instance->Coins = 7;
    QWDataBase::SaveProgress();
    const std::string path = data_ / "SavedGame.json";
    const std::string before = File::ReadAllText(path);
    SaveData::Instance->Coins = 8;
    // Cleared so that an error found later belongs to the failing save.
    Log::Clear();

    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with an error that the game can handle.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit drops, to 64 bytes; the hard one is kept, because an unprivileged
    // process could not raise it again afterwards.
    rlimit tiny{64, old.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    EXPECT_NO_THROW(Engine::SetFocus(false));
    ::setrlimit(RLIMIT_FSIZE, &old);
    // Restored after the limit is lifted, so no write meets the small limit while the default
    // handler is back.
    std::signal(SIGXFSZ, previousHandler);

    // The old content must be complete: a save that fails halfway may not cut or empty the file
    // that was there.
    EXPECT_EQ(File::ReadAllText(path), before);
    bool logged = false;
    for (const LogLine& l : Log::Lines())
        logged = logged || (l.level == LogLevel::Error && l.text.starts_with("Could not save the game"));
    EXPECT_TRUE(logged);
    Seconds(0.2f);  // the game goes on
    EXPECT_TRUE(AdsController::Instance());
}
