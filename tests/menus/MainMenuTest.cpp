// The main menu's buttons, the settings panel's volume and the outbound links.
#include <gmock/gmock.h>

#include "MenuFixture.h"
#include "core/QWDataBase.h"
#include "engine/backend/headless/RecordingAudioOut.h"
#include "engine/media/Audio.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "gameplay/Autohide.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Calls the menu's click methods directly and looks at what they leave behind: shown panels,
// opened addresses, share requests, source volumes and the save file. The settings tests follow a
// volume or a switch from its control into the audio and the record in memory, and from there into
// the file once SaveSettings runs. They imitate a restart by putting a fresh SaveData in place and
// calling LoadProgress, so that a value which comes back must have been in the file.
class MainMenuTest : public MenuTest {
protected:
    // Only the menu panel starts shown, so a later check that another panel is active proves that
    // a click opened it.
    QWV_MainMenu* Menu() {
        menuPanel = Panel("menuPanel", true);
        horsePanel = Panel("horseSelection");
        settingPanel = Panel("settingPanel");
        exitPanel = Panel("exitPanel");
        return Make<QWV_MainMenu>("MainMenu", menuPanel, [&](QWV_MainMenu& m) {
            m.menuPanel = Handle<GameObject>(menuPanel);
            m.horseSelectionPanel = Handle<GameObject>(horsePanel);
            m.settingPanel = Handle<GameObject>(settingPanel);
            m.exitPanel = Handle<GameObject>(exitPanel);
            m.developerPageUrl = "https://play.google.com/store/apps/dev?id=1&hl=en&gl=US";
        });
    }
    GameObject *menuPanel = nullptr, *horsePanel = nullptr, *settingPanel = nullptr, *exitPanel = nullptr;
};

TEST_F(MainMenuTest, EachButtonOpensItsPanel) {
    QWV_MainMenu* menu = Menu();
    Frames(1);  // start with no ad controller in the process: nothing to ask, nothing fails
    menu->OnClickSettingsButton();
    EXPECT_TRUE(settingPanel->activeSelf());
    menu->OnClickExitButton();
    EXPECT_TRUE(exitPanel->activeSelf());
    EXPECT_TRUE(menuPanel->activeSelf());  // the exit panel sits over the menu
    menu->OnClickMoreGamesButton();
    EXPECT_THAT(Application::OpenedUrls(),
                ElementsAre("https://play.google.com/store/apps/dev?id=1&hl=en&gl=US"));
    // Play comes last because it hides the menu panel, which the check after the exit button still
    // needs to find shown.
    menu->OnClickPlayButton();
    EXPECT_FALSE(menuPanel->activeSelf());
    EXPECT_TRUE(horsePanel->activeSelf());
}

TEST_F(MainMenuTest, TheSliderPlaysAtOnceButOnlyASaveCarriesTheVolumeOverARestart) {
    // The settings panel of one run of the menu scene, its slider wired as in the scene file.
    auto settingsPanel = [] {
        GameObject* panel = Panel("settingPanel");
        auto* slider = GameObject::Create("soundSlider", panel)->AddComponent<Slider>();
        // The panel is still hidden while Settings is added, so its enabling waits until the
        // slider handle and the listener are in place.
        GameObject::Create("Settings", panel)->AddComponent<menus::Settings>()->soundSlider =
            Handle<Slider>(slider);
        slider->AddListener(
            [panel](float v) { panel->GetComponentInChildren<menus::Settings>()->ChangeVolume(v); });
        return std::make_pair(panel, slider);
    };
    auto [panel, slider] = settingsPanel();
    panel->SetActive(true);
    EXPECT_EQ(slider->value(), 1.0f);  // the record's volume shown on enabling
    // SetValue notifies the listener, so ChangeVolume puts 0.6 into the record before SaveSettings
    // writes it.
    slider->SetValue(0.6f);
    panel->GetComponentInChildren<menus::Settings>()->SaveSettings();
    EXPECT_EQ(SavedFile()["GameVolume"], 0.6);  // written as 0.6, not 0.60000002

    // From here memory and file differ: the audio and the record take 0.3 while the file keeps
    // 0.6. The restart below has to bring back 0.6, not the last slider position.
    slider->SetValue(0.3f);
    EXPECT_EQ(Audio::volume(), 0.3f);
    EXPECT_EQ(SaveData::Instance->GameVolume, 0.3f);
    EXPECT_EQ(SavedFile()["GameVolume"], 0.6);

    // A restart: the engine's default volume until the settings panel is enabled again.
    Audio::SetVolume(1);
    // A new record drops the unsaved 0.3, so the value that LoadProgress fills in comes from the
    // file.
    SaveData::Instance = std::make_shared<SaveData>();
    QWDataBase::LoadProgress();
    SceneManager::LoadSceneNow("Test");
    // Reading the record does not touch the audio by itself; enabling the settings panel applies
    // the volume.
    EXPECT_EQ(Audio::volume(), 1.0f);
    auto [again, againSlider] = settingsPanel();
    again->SetActive(true);
    EXPECT_EQ(Audio::volume(), 0.6f);
    EXPECT_EQ(againSlider->value(), 0.6f);
}

TEST_F(MainMenuTest, AHandEditedVolumeOutsideZeroToOnePlaysClampedAndStaysInTheRecord) {
    // 5 plays as 1, -2 as 0, and 3e38, close to the largest float, as 1 again.
    for (float stored : {5.0f, -2.0f, 3e38f}) {
        Audio::SetVolume(1);
        SaveData::Instance->GameVolume = stored;
        GameObject* panel = Panel("settingPanel");
        auto* slider = GameObject::Create("soundSlider", panel)->AddComponent<Slider>();
        // Starts the slider between the two ends, so a move to 0 or to 1 is visible in each case.
        slider->SetValueWithoutNotify(0.5f);
        auto* settings = GameObject::Create("Settings", panel)->AddComponent<menus::Settings>();
        settings->soundSlider = Handle<Slider>(slider);
        slider->AddListener([settings](float v) { settings->ChangeVolume(v); });
        panel->SetActive(true);
        const float clamped = stored > 1 ? 1.0f : 0.0f;
        EXPECT_EQ(Audio::volume(), clamped) << stored;
        EXPECT_EQ(slider->value(), clamped) << stored;
        // The slider shows the clamped value but the record keeps the stored one. Showing it must
        // therefore not reach the listener, since ChangeVolume would write the 1 or the 0 over the
        // stored number.
        EXPECT_EQ(SaveData::Instance->GameVolume, stored);
        slider->SetValue(0.4f);  // the player's own choice is taken as ever
        EXPECT_EQ(SaveData::Instance->GameVolume, 0.4f);
        Destroy(panel);
    }
}

TEST_F(MainMenuTest, EverySaveShowsTheSavedNoteForItsTwoSeconds) {
    GameObject* panel = Panel("settingPanel", true);
    GameObject* note = GameObject::Create("savedNote", panel);
    note->AddComponent<Autohide>()->t = 2;
    note->SetActive(false);
    auto* settings = GameObject::Create("Settings", panel)->AddComponent<menus::Settings>();
    settings->savedNote = Handle<GameObject>(note);

    settings->SaveSettings();
    EXPECT_TRUE(note->activeSelf()) << "Save does not say it saved";
    EXPECT_TRUE(SavedFile().contains("GameVolume"));
    Seconds(1.5f);
    // The second save comes 1.5 s after the first and moves the end from 2 s to 3.5 s. The note is
    // thus still shown at 3 s, when the first save alone would have let it go, and is hidden at 4
    // s.
    settings->SaveSettings();  // a second Save starts the note's time over
    Seconds(1.5f);
    EXPECT_TRUE(note->activeSelf());
    Seconds(1);
    EXPECT_FALSE(note->activeSelf());

    // A panel wired without a note still saves.
    settings->savedNote = {};
    settings->SaveSettings();
    EXPECT_FALSE(note->activeSelf());
}

class SocialSharingTest : public MenuTest {
protected:
    // Without a setup function the component keeps its own defaults, which the test of the unset
    // pages relies on.
    SocialSharing* Sharing(std::function<void(SocialSharing&)> setup = {}) {
        return Make<SocialSharing>("menuPanel", nullptr, std::move(setup));
    }
};

TEST_F(SocialSharingTest, RateUsOpensTheStoreOfThePlatform) {
    // The Apple id is appended as it stands and is not used for Google. A platform value that is
    // neither of the two opens nothing.
    struct Case {
        AppStore platform;
        std::string appleId;
        std::vector<std::string> opened;
    } cases[] = {
        {AppStore::Google, "1234", {"https://play.google.com/store/apps/details?id=com.quarrow.gallop"}},
        {AppStore::Apple, "1234", {"https://apps.apple.com/app/id1234"}},
        {AppStore::Apple, "", {"https://apps.apple.com/app/id"}},
        {static_cast<AppStore>(5), "1234", {}},
    };
    for (const Case& c : cases) {
        // OpenedUrls collects across calls, so it is emptied for each case to hold that case's
        // address alone.
        Application::ResetForTests();
        SocialSharing* sharing = Sharing([&](SocialSharing& s) {
            s.platform = c.platform;
            s.appleRateUsId = c.appleId;
        });
        sharing->RateUS();
        EXPECT_EQ(Application::OpenedUrls(), c.opened) << static_cast<int>(c.platform) << " " << c.appleId;
    }
}

TEST_F(SocialSharingTest, ShareAappSendsTheTextThroughAChooser) {
    ::Settings::Override("productName", "Foo");
    Sharing()->ShareAapp();
    ASSERT_EQ(Share::Requests().size(), 1u);
    const ShareRequest& r = Share::Requests()[0];
    EXPECT_EQ(r.action, "android.intent.action.SEND");
    // The name comes from the overridden productName setting, and the store link follows on a line
    // of its own.
    EXPECT_EQ(r.text, "Check out Foo? \nhttps://play.google.com/store/apps/details?id=com.quarrow.gallop");
    EXPECT_EQ(r.type, "text/plain");
    EXPECT_EQ(r.chooserTitle, "Share");
}

TEST_F(SocialSharingTest, TheSocialButtonsOpenTheirPagesAndUnsetOnesOpenNothing) {
    SocialSharing* sharing = Sharing();
    sharing->OnClickInsta();
    sharing->OnClickFB();
    sharing->OnClickYoutube();
    EXPECT_THAT(Application::OpenedUrls(), IsEmpty());  // the defaults are empty addresses
    sharing->instagramUrl = "https://example.com/i";
    sharing->faceBookUrl = "https://example.com/f";
    sharing->youTubeUrl = "https://example.com/y";
    sharing->OnClickInsta();
    sharing->OnClickFB();
    sharing->OnClickYoutube();
    sharing->OnClickMoreGames();
    // The list holds the addresses in click order. The three earlier clicks on unset pages left no
    // empty entries in it, and the last address is one the test did not set.
    EXPECT_THAT(Application::OpenedUrls(),
                ElementsAre("https://example.com/i", "https://example.com/f", "https://example.com/y",
                            "https://play.google.com/store/apps/dev?id=6502119718347710316"));
}

TEST_F(MainMenuTest, TheMusicAndSoundSwitchesMuteTheirSourcesAtOnceAndHoldFromTheNextStart) {
    RecordingAudioOut out;
    AudioOut::SetCurrent(&out);
    RegisterComponent<AudioSource>("AudioSource");
    // Starts a looping source at volume 0.6 and returns the last entry of the recorded sources,
    // taken right after Play as the one just started. The tests keep the pointer to read that
    // source's volume after each switch. The music flag decides which of the two switches mutes
    // it.
    auto source = [&](const char* clip, bool music) {
        auto* s = Make<AudioSource>(clip, nullptr, [&](AudioSource& a) {
            a.clip = clip, a.loop = true, a.music = music, a.volume = 0.6f;
        });
        s->Play();
        return &out.sources().rbegin()->second;
    };
    const RecordingAudioOut::Source* music = source("music_menu.ogg", true);
    const RecordingAudioOut::Source* hooves = source("hooves_walk.wav", false);
    menus::Settings* settings =
        Make<menus::Settings>("Settings", Panel("settingPanel", true), [](menus::Settings& s) {
            s.musicLabel = Handle<Text>(GameObject::Create("MusicButton")->AddComponent<Text>());
            s.soundLabel = Handle<Text>(GameObject::Create("SoundButton")->AddComponent<Text>());
        });
    EXPECT_EQ(settings->musicLabel.Get()->text, "Music: On");

    // The music switch silences only the source marked as music; the hooves keep their 0.6.
    settings->ToggleMusic();
    EXPECT_EQ(music->volume, 0) << "the music falls silent at once";
    EXPECT_FLOAT_EQ(hooves->volume, 0.6f);
    EXPECT_EQ(settings->musicLabel.Get()->text, "Music: Off");
    settings->ToggleSound();
    EXPECT_EQ(hooves->volume, 0);
    settings->ToggleSound();
    // The source returns to its own volume of 0.6, not to full volume, so muting must leave the
    // component's volume intact.
    EXPECT_FLOAT_EQ(hooves->volume, 0.6f) << "and is heard again at once";
    EXPECT_EQ(settings->soundLabel.Get()->text, "Sound: On");
    // Saved with music off and sound on, so the two switches can be told apart when they are read
    // back.
    settings->SaveSettings();

    // The next start: the record is read, the switch applies before any scene plays music.
    Audio::SetMusicOn(true);
    SaveData::Instance = std::make_shared<SaveData>();
    QWDataBase::LoadProgress();
    EXPECT_FALSE(SaveData::Instance->isMusicOn) << "the hashed save carries the switch";
    EXPECT_TRUE(SaveData::Instance->isSoundOn);
    // LoadProgress only fills the record. This call carries the switches over to the audio, and it
    // comes before the next source starts, so that the music is silent from its first moment.
    menus::Settings::ApplySavedSwitches();
    const RecordingAudioOut::Source* again = source("music_ride.ogg", true);
    EXPECT_EQ(again->volume, 0);
    // The recorder is a local object, so it is taken out of use before it goes out of scope.
    AudioOut::SetCurrent(nullptr);
}
