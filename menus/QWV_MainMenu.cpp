/*
 * Routes the main menu's buttons to panels, interstitial requests and an outside page. Play
 * replaces the menu with the horse selection, while Exit and Settings raise their panels without
 * hiding the menu. The component keeps no state beyond its scene fields.
 */
#include "menus/QWV_MainMenu.h"

#include "ads/AdsController.h"
#include "ads/InterstitialPlacement.h"
#include "engine/platform/Application.h"
#include "engine/scene/Registry.h"
#include "menus/PanelSwitch.h"

void QWV_MainMenu::Register(ClassBinder<QWV_MainMenu>& c) {
    c.Field("menuPanel", &QWV_MainMenu::menuPanel);
    c.Field("horseSelectionPanel", &QWV_MainMenu::horseSelectionPanel);
    c.Field("settingPanel", &QWV_MainMenu::settingPanel);
    c.Field("exitPanel", &QWV_MainMenu::exitPanel);
    c.Field("developerPageUrl", &QWV_MainMenu::developerPageUrl);
    c.Operation("OnClickPlayButton", &QWV_MainMenu::OnClickPlayButton);
    c.Operation("OnClickExitButton", &QWV_MainMenu::OnClickExitButton);
    c.Operation("OnClickSettingsButton", &QWV_MainMenu::OnClickSettingsButton);
    c.Operation("OnClickMoreGamesButton", &QWV_MainMenu::OnClickMoreGamesButton);
}

void QWV_MainMenu::Start() {
    // Passes itself along with the banner request, which is made once, when the menu starts.
    AdsController::RequestBannerWhenOn(this);
}

void QWV_MainMenu::OnClickPlayButton() {
    // The interstitial is requested before the panels change; its outcome is not looked at, so the
    // menu moves on either way.
    ShowInterstitialAd(AdPlacement::canShowAdOnMenuPlayButton);
    PanelSwitch::SetActive(menuPanel, false);
    PanelSwitch::SetActive(horseSelectionPanel, true);
}

void QWV_MainMenu::OnClickExitButton() {
    ShowInterstitialAd(AdPlacement::canShowAdOnMenuExitButton);
    // Only raises the panel; quitting is left to what that panel offers.
    PanelSwitch::SetActive(exitPanel, true);
}

void QWV_MainMenu::OnClickSettingsButton() {
    PanelSwitch::SetActive(settingPanel, true);
}

void QWV_MainMenu::OnClickMoreGamesButton() {
    Application::OpenURL(developerPageUrl);
}

void QWV_MainMenu::ShowInterstitialAd(AdPlacement placement) {
    InterstitialPlacement::ShowInterstitialAd(placement);
}
