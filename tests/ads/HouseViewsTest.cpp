// The three house-ad views: layouts, the banner's 20 s rotation, the interstitial's close timer in
// real time, and pictures read only from inside the data folder.
#include <gmock/gmock.h>

#include "engine/media/VideoPlugin.h"
#include "tests/ads/AdsFixture.h"

namespace {

// Four promoted games, shown in list order by each view, so the tests can name the game to expect:
// the first show is Alpha's, the next Beta's, and after Delta comes Alpha again. PromoteGames
// writes icon and feature pictures but only sets the video paths, so a test that needs a video
// puts the file there itself.
class HouseViewsTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        PromoteGames({"Alpha", "Beta", "Gamma", "Delta"});
        house = MakePresenter();
        banner = house->banner.Get();
        interstitial = house->interstitial.Get();
    }
    // The banner's games seen over `seconds`, sampled every 0.1 s of real time.
    std::vector<std::string> BannerGamesOver(float seconds) {
        // Seeded with the game on view now, so the list is never empty and back() is valid. Only
        // changes are appended: a game that stays up is listed once, and a banner with neither
        // layout active gives a single empty string.
        std::vector<std::string> seen{HouseBannerGame(house)};
        for (float t = 0; t < seconds - 1e-3f; t += 0.1f) {
            Engine::Step(0.1f);
            if (HouseBannerGame(house) != seen.back()) seen.push_back(HouseBannerGame(house));
        }
        return seen;
    }
    QuarrowAds* house = nullptr;
    QW_Banner* banner = nullptr;
    QW_Interstitial* interstitial = nullptr;
};

}  // namespace

TEST_F(HouseViewsTest, EachBannerTypeUsesOnlyItsLayoutAndHideTakesBothDown) {
    for (BannerShowType type : {BannerShowType::Top, BannerShowType::Bottom}) {
        house->bannerType = type;
        house->ShowBanner();
        const bool top = type == BannerShowType::Top;
        EXPECT_EQ(Active(banner->bannerTop.bannerAD), top);
        EXPECT_EQ(Active(banner->bannerBottom.bannerAD), !top);
        const BannerComponents& shown = top ? banner->bannerTop : banner->bannerBottom;
        EXPECT_EQ(shown.gameNameText.Get()->text, banner->shownGame);
        EXPECT_EQ(shown.iconImage.Get()->texture, banner->icon);
        ASSERT_TRUE(banner->icon);
        // PromoteGames writes icons 4 pixels wide and features 8 wide, so the width also tells
        // that the icon was loaded and not the feature picture.
        EXPECT_EQ(banner->icon->width(), 4) << "the picture read from the data folder";
        house->HideBanner();
        EXPECT_FALSE(Active(banner->bannerTop.bannerAD));
        EXPECT_FALSE(Active(banner->bannerBottom.bannerAD));
    }
}

TEST_F(HouseViewsTest, TheBannerShowsThreeMoreGamesInSixtySecondsAndStandsStillWhilePaused) {
    house->ShowBanner();
    // The changes fall at 20, 40 and 60 s. The extra 0.05 s keeps the third inside the sampled
    // time, and the fourth would come only at 80 s.
    EXPECT_THAT(BannerGamesOver(60.05f), testing::ElementsAre("Alpha", "Beta", "Gamma", "Delta"));
    Time::timeScale = 0;
    EXPECT_THAT(BannerGamesOver(60), testing::ElementsAre("Delta"));
    Time::timeScale = 1;
    house->HideBanner();
    // 30 s is longer than one 20 s turn, so a timer that outlived the hide would have had time to
    // fire.
    EXPECT_THAT(BannerGamesOver(30), testing::ElementsAre("")) << "a hidden banner has no timer";
}

TEST_F(HouseViewsTest, TheCloseButtonUnlocksAfterFifteenRealTimeWaitsAlsoWhilePaused) {
    // Stopped before the show, so that only real time can move the close timer.
    Time::timeScale = 0;
    house->ShowInterstitialAd();
    Button* close = interstitial->interstitialAd.closeButton.Get();
    Image* bar = interstitial->interstitialAd.closeFillBar.Get();
    EXPECT_TRUE(AudioListener::pause);
    std::vector<float> fills;
    int waits = 0;
    // Each fill is read before its step, so fills[n] is the bar after n waits: fills[0] is the
    // fresh bar and fills[14] stands at 14/15. The fifteenth wait makes 15 x 0.2 = 3 s and ends
    // the loop. The limit of 100 ends the test if the button never unlocks.
    while (!close->interactable && waits < 100) {
        fills.push_back(bar->fillAmount());
        Engine::Step(0.2f);
        ++waits;
    }
    EXPECT_EQ(waits, 15);
    EXPECT_FLOAT_EQ(fills[1], 1.0f / 15);
    EXPECT_FLOAT_EQ(fills[14], 14.0f / 15);
    EXPECT_EQ(bar->fillAmount(), 1);
    EXPECT_EQ(interstitial->Timer, 3);

    house->HideInterstitialAd();
    EXPECT_FALSE(AudioListener::pause);
    EXPECT_EQ(bar->fillAmount(), 0);
}

// A house ad over a running game holds it as a network ad does: no game time while it is up, the
// time scale left to the game, and a view that goes away lets go.
TEST_F(HouseViewsTest, TheHouseInterstitialAndVideoHoldTheGameWhileUpWithoutTouchingTheTimeScale) {
    // Alpha is first in the rotation, so its file is the one the video case plays. At 3 s it
    // outlasts the 1 s for which the ad is watched.
    File::WriteAllBytes(data_ / "Alpha.mp4", File::ReadAllBytes(GALLOP_TEST_VIDEO));  // plays 3 s
    struct Case {
        const char* format;
        std::function<void()> show, hide;
    };
    const Case cases[] = {
        {"interstitial", [&] { house->ShowInterstitialAd(); }, [&] { house->HideInterstitialAd(); }},
        {"video", [&] { house->ShowVideoAd(); }, [&] { house->HideVideo(); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        c.show();
        ASSERT_TRUE(GameHold::IsHeld());
        const double shownAt = Time::time;
        Seconds(1.0f);
        EXPECT_EQ(Time::time, shownAt) << "game time stands still behind the ad";
        EXPECT_EQ(Time::timeScale, 1);
        Time::timeScale = 0.5f;  // the game sets its scale meanwhile
        c.hide();
        Seconds(1.0f);
        // One real second at scale 0.5 adds 0.5 s of game time. A hide that put back the scale
        // from before the ad would add a full second.
        EXPECT_NEAR(Time::time - shownAt, 0.5, 1e-4) << "the game runs on at the scale it set";
        // The next case expects a scale of 1 while its ad is up.
        Time::timeScale = 1;
    }
    house->ShowInterstitialAd();
    house->ShowVideoAd();
    // Neither view is hidden first, so switching the presenter off has to release both holds by
    // itself.
    house->gameObject()->SetActive(false);
    EXPECT_FALSE(GameHold::IsHeld()) << "views that go away hold nothing";
}

TEST_F(HouseViewsTest, ShowingTheInterstitialAgainRestartsItsTimer) {
    house->ShowInterstitialAd();
    Seconds(2.0f);
    house->ShowInterstitialAd();
    Button* close = interstitial->interstitialAd.closeButton.Get();
    EXPECT_FALSE(close->interactable);
    EXPECT_EQ(interstitial->Timer, 0);
    EXPECT_EQ(interstitial->shownGame, "Beta");
    // 4.8 s after the first show but only 2.8 s after the second: a surviving first timer would
    // have unlocked the button at 3 s. The next 0.3 s takes the second timer past its own 3 s.
    Seconds(2.8f);
    EXPECT_FALSE(close->interactable) << "the first show's timer no longer counts";
    Seconds(0.3f);
    EXPECT_TRUE(close->interactable);
}

TEST_F(HouseViewsTest, AMissingPictureKeepsThePreviousOneAndAPathOutsideTheDataFolderIsNotRead) {
    house->ShowInterstitialAd();
    std::shared_ptr<Texture> alphaIcon = interstitial->icon;
    ASSERT_TRUE(alphaIcon);
    house->HideInterstitialAd();
    TempDir elsewhere;
    // A valid picture, so its place outside the data folder is the only reason for it not to be
    // read. Beta's feature picture covers the other case, a path inside the folder with no file.
    File::WriteAllBytes(elsewhere / "icon.png", Texture(16, 16).EncodePNG());
    (*doc->games)[1]->localIconPath = elsewhere / "icon.png";
    (*doc->games)[1]->localfeaturePath = data_ / "missing.png";
    house->ShowInterstitialAd();
    EXPECT_EQ(interstitial->icon, alphaIcon);
    EXPECT_EQ(interstitial->interstitialAd.iconImage.Get()->texture, alphaIcon);
    EXPECT_EQ(interstitial->interstitialAd.gameNameText.Get()->text, "Beta") << "the texts are still set";
}

TEST_F(HouseViewsTest, OpenAdOpensTheStorePageOfTheGameShown) {
    house->ShowInterstitialAd();
    // The second show moves on to Beta, so the address must follow the game on view and not the
    // first in the list.
    house->ShowInterstitialAd();
    interstitial->OpenAd();
    EXPECT_EQ(Application::OpenedUrls().back(), "https://example.com/Beta");
}

TEST_F(HouseViewsTest, EachFinishedVideoIsFollowedByTheNextGamesAndABrokenOneIsPassedOver) {
    // The 3-second test video made at build time (tests/CMakeLists.txt), for two of the games.
    for (const char* name : {"Alpha", "Beta"})
        File::Copy(GALLOP_TEST_VIDEO, data_ / (std::string(name) + ".mp4"));
    File::WriteAllText(data_ / "Gamma.mp4", "not a video");
    File::WriteAllText(data_ / "Delta.mp4", "");
    QW_Video* view = house->video.Get();
    Seconds(0.1f);  // the view starts and hooks its player's events
    house->ShowVideoAd();
    EXPECT_EQ(view->shownGame, "Alpha");
    EXPECT_TRUE(Active(view->video.Ad));
    EXPECT_EQ(view->video.gameNameText.Get()->text, "Play Alpha");
    // Just short of the 3 s video's end; the following 0.2 s crosses it and brings Beta.
    Seconds(2.9f);
    EXPECT_EQ(view->shownGame, "Alpha");
    Seconds(0.2f);
    EXPECT_EQ(view->shownGame, "Beta");
    Seconds(3.1f);
    // Gamma's and Delta's files do not open: as if they had no video, and on to Alpha's.
    EXPECT_EQ(view->shownGame, "Alpha");
    EXPECT_TRUE(Active(view->video.Ad));
    EXPECT_TRUE(view->player.Get()->isPlaying());
    EXPECT_TRUE(house->isShowingVideo());
    // Alpha and Beta take 3 s each, so 6.2 s covers both, passes over Gamma and Delta once more
    // and ends early in Alpha's next turn.
    Seconds(6.2f);
    EXPECT_EQ(view->shownGame, "Alpha") << "the broken ones are passed over again";
    EXPECT_TRUE(view->closeButton.Get()->Press());
    EXPECT_FALSE(Active(view->video.Ad));
    EXPECT_FALSE(house->isShowingVideo());
}

TEST_F(HouseViewsTest, WhenNoGamesVideoPlaysThePanelClosesAndTheHouseVideoStops) {
    struct Restore {
        // Runs however the test ends, so the plug-in path set below does not carry over into later
        // tests.
        ~Restore() { VideoPlugin::SetPathForTests(""); }
    } restore;
    // Each round breaks one thing: first the plug-in is left alone and the files are junk, then
    // the files are playable and the plug-in path names a file that was never created.
    for (bool plugin : {true, false}) {
        SCOPED_TRACE(plugin ? "junk files" : "no video plug-in");
        for (const char* name : {"Alpha", "Beta", "Gamma", "Delta"})
            if (plugin)
                File::WriteAllText(data_ / (std::string(name) + ".mp4"), "not a video");
            else
                File::Copy(GALLOP_TEST_VIDEO, data_ / (std::string(name) + ".mp4"));
        VideoPlugin::SetPathForTests(plugin ? "" : data_ / "gallop-video.so");
        // The count below must cover this round's first show alone, without lines from the round
        // before.
        Log::Clear();
        QW_Video* view = house->video.Get();
        house->ShowVideoAd();
        // Checked with no frame run in between: the show has tried the games and closed the panel
        // before it returns.
        EXPECT_FALSE(Active(view->video.Ad));
        EXPECT_FALSE(house->isShowingVideo());
        int stops = 0;
        for (const LogLine& l : Log::Lines())
            stops += l.text == "No house video could be played; the house video stops.";
        // One line for the whole failed rotation, not one for each of the four games.
        EXPECT_EQ(stops, 1);
        Seconds(1);
        EXPECT_FALSE(Active(view->video.Ad));
        // A later show tries the rotation again.
        house->ShowVideoAd();
        EXPECT_FALSE(house->isShowingVideo());
    }
}
