#pragma once
// The configuration document: whether and where ads show, who serves them, and the promoted games.
// One document is live at a time (the save record's mainJSON); holders share it, never copy it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameInfo.h"

// The fourteen places that may show an interstitial; each selects the document member of its name.
enum class AdPlacement : int32_t {
    canShowAdOnMenuPlayButton = 0,
    canShowAdOnMenuExitButton = 1,
    canShowAdOnPlayerSelectionPlayButton = 2,
    canShowAdOnPlayerSelectionBackButton = 3,
    canShowAdOnLevelSelectionPlayButton = 4,
    canShowAdOnLevelSelectionBackButton = 5,
    canShowAdOnModeSelectionPlayButton = 6,
    canShowAdOnModeSelectionBackButton = 7,
    canShowAdOnCompleteScreen = 8,
    canShowAdOnFailScreen = 9,
    canShowAdOnPauseScreen = 10,
    canShowAdOnNextLevelButton = 11,
    canShowAdOnRestartButton = 12,
    canShowAdOnHomeButton = 13,
};

// Who serves an interstitial. A document may hold other numbers; they are kept as read.
enum class AdPriority : int32_t {
    Network = 0,
    CrossPromo = 1,
    Both = 2,
};

// The interstitial switch of one place.
struct AdPlacements {
    bool canUse = true;                         // an interstitial may be requested here
    AdPriority priority = AdPriority::Network;  // which source serves it

    // Names the members for the JSON binding.
    template <class B>
    void Bind(B& b) {
        b("canUse", canUse);
        b("priority", priority);
    }
};

struct MainJSONData {
    int32_t version = 0;                // compared with the stored "MainJSONVersion" by the remote sync
    bool enableAds = true;              // main switch of network ads
    bool enableCrossPromotion = false;  // house ads and the download of their creatives
    bool canShowBanner = true;          // switch of network banners
    std::string comment =               // free text for the authors
        "Ad Priority 0, Mean Network Ad, 1 mean cross promo, 2 mean both via if - else";
    // The interstitial policy of each place, in AdPlacement order; absent until a document sets it.
    std::optional<AdPlacements> canShowAdOnMenuPlayButton;
    std::optional<AdPlacements> canShowAdOnMenuExitButton;
    std::optional<AdPlacements> canShowAdOnPlayerSelectionPlayButton;
    std::optional<AdPlacements> canShowAdOnPlayerSelectionBackButton;
    std::optional<AdPlacements> canShowAdOnLevelSelectionPlayButton;
    std::optional<AdPlacements> canShowAdOnLevelSelectionBackButton;
    std::optional<AdPlacements> canShowAdOnModeSelectionPlayButton;
    std::optional<AdPlacements> canShowAdOnModeSelectionBackButton;
    std::optional<AdPlacements> canShowAdOnCompleteScreen;
    std::optional<AdPlacements> canShowAdOnFailScreen;
    std::optional<AdPlacements> canShowAdOnPauseScreen;
    std::optional<AdPlacements> canShowAdOnNextLevelButton;
    std::optional<AdPlacements> canShowAdOnRestartButton;
    std::optional<AdPlacements> canShowAdOnHomeButton;
    float refreshTimeBanner = 15;     // carried only; house banners rotate on a fixed period
    bool isAllAdsDownloaded = false;  // the creatives of every listed game are on disk
    std::optional<std::vector<std::shared_ptr<GameInfo>>> games;  // promoted games, in rotation order
    float appVersion = 0;  // input of the remote sync's app-version rule
    // Fewest seconds of real time from one interstitial on screen to the next; absent: no minimum.
    std::optional<float> minInterstitialIntervalSeconds;

    // The placement member that place selects.
    std::optional<AdPlacements>& Placement(AdPlacement place);
    // The placement member that place selects (read-only).
    const std::optional<AdPlacements>& Placement(AdPlacement place) const;
    // The enumerator's name, e.g. "canShowAdOnMenuPlayButton" (handed to the ad network as placement).
    static const char* PlacementName(AdPlacement place);
    // The authoring attributes of a member (EditorAttributes.h keys): "version" is ReadOnly, as the
    // sync compares it with the stored one and only a new document may change it.
    static std::vector<std::string> MemberAttributes(std::string_view member);

    // Names the members for the JSON binding, in file order.
    template <class B>
    void Bind(B& b) {
        b("version", version);
        b("enableAds", enableAds);
        b("enableCrossPromotion", enableCrossPromotion);
        b("canShowBanner", canShowBanner);
        b("comment", comment);
        b("canShowAdOnMenuPlayButton", canShowAdOnMenuPlayButton);
        b("canShowAdOnMenuExitButton", canShowAdOnMenuExitButton);
        b("canShowAdOnPlayerSelectionPlayButton", canShowAdOnPlayerSelectionPlayButton);
        b("canShowAdOnPlayerSelectionBackButton", canShowAdOnPlayerSelectionBackButton);
        b("canShowAdOnLevelSelectionPlayButton", canShowAdOnLevelSelectionPlayButton);
        b("canShowAdOnLevelSelectionBackButton", canShowAdOnLevelSelectionBackButton);
        b("canShowAdOnModeSelectionPlayButton", canShowAdOnModeSelectionPlayButton);
        b("canShowAdOnModeSelectionBackButton", canShowAdOnModeSelectionBackButton);
        b("canShowAdOnCompleteScreen", canShowAdOnCompleteScreen);
        b("canShowAdOnFailScreen", canShowAdOnFailScreen);
        b("canShowAdOnPauseScreen", canShowAdOnPauseScreen);
        b("canShowAdOnNextLevelButton", canShowAdOnNextLevelButton);
        b("canShowAdOnRestartButton", canShowAdOnRestartButton);
        b("canShowAdOnHomeButton", canShowAdOnHomeButton);
        b("refreshTimeBanner", refreshTimeBanner);
        b("isAllAdsDownloaded", isAllAdsDownloaded);
        b("games", games);
        b("appVersion", appVersion);
        b("minInterstitialIntervalSeconds", minInterstitialIntervalSeconds);
    }
};
