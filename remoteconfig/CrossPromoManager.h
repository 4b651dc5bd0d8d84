#pragma once
// Catalogue records of the maker's cross-promotion set-up. They follow the configuration document's
// JSON rules, but nothing in the game creates, reads or writes them; they are kept for the authors.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A house banner of one game.
struct CrossBannerAdData {
    std::string CrossPromoBannerId;  // the banner's id; left empty by the constructor
    std::string GameName;            // the promoted game
    std::string PlayAppUrl;          // its store page
    std::string IconUrl;             // address of the banner picture

    // Name, store page and picture address; the id stays empty. The defaults let lists be read.
    explicit CrossBannerAdData(std::string gamename = {}, std::string appvisitingurl = {},
                               std::string iconurl = {})
        : GameName(std::move(gamename)), PlayAppUrl(std::move(appvisitingurl)), IconUrl(std::move(iconurl)) {}

    // Names the members for the JSON binding.
    template <class B>
    void Bind(B& b) {
        b("CrossPromoBannerId", CrossPromoBannerId);
        b("GameName", GameName);
        b("PlayAppUrl", PlayAppUrl);
        b("IconUrl", IconUrl);
    }
};

// A house icon of one game.
struct CrossIconAdData {
    std::string CrossPromoIconId;  // the icon's id; left empty by the constructor
    std::string GameName;          // the promoted game
    std::string PlayAppUrl;        // its store page
    std::string IconUrl;           // address of the icon

    // Name, store page and icon address; the id stays empty. The defaults let lists be read.
    explicit CrossIconAdData(std::string gamename = {}, std::string appvisitingurl = {},
                             std::string iconurl = {})
        : GameName(std::move(gamename)), PlayAppUrl(std::move(appvisitingurl)), IconUrl(std::move(iconurl)) {}

    // Names the members for the JSON binding.
    template <class B>
    void Bind(B& b) {
        b("CrossPromoIconId", CrossPromoIconId);
        b("GameName", GameName);
        b("PlayAppUrl", PlayAppUrl);
        b("IconUrl", IconUrl);
    }
};

// A house video of one game.
struct CrossVideoAdData {
    std::string CrossPromoVideoId;  // the video's id; left empty by the constructor
    std::string GameName;           // the promoted game
    std::string PlayAppUrl;         // its store page
    std::string VideoUrl;           // address of the video

    // Name, store page and video address; the id stays empty. The defaults let lists be read.
    explicit CrossVideoAdData(std::string gamename = {}, std::string appvisitingurl = {},
                              std::string vidoeourl = {})
        : GameName(std::move(gamename)),
          PlayAppUrl(std::move(appvisitingurl)),
          VideoUrl(std::move(vidoeourl)) {}

    // Names the members for the JSON binding.
    template <class B>
    void Bind(B& b) {
        b("CrossPromoVideoId", CrossPromoVideoId);
        b("GameName", GameName);
        b("PlayAppUrl", PlayAppUrl);
        b("VideoUrl", VideoUrl);
    }
};

// The whole catalogue: a version, the maker's own store page and the three lists of house creatives.
struct CrossPromoManager {
    int32_t VersionNumber = 0;                    // catalogue version
    std::string MyAppPageUrl;                     // this game's store page
    std::vector<CrossBannerAdData> BannerAdData;  // banners, empty at first
    std::vector<CrossIconAdData> IconAdData;      // icons, empty at first
    std::vector<CrossVideoAdData> VideoAdData;    // videos, empty at first

    // Names the members for the JSON binding.
    template <class B>
    void Bind(B& b) {
        b("VersionNumber", VersionNumber);
        b("MyAppPageUrl", MyAppPageUrl);
        b("BannerAdData", BannerAdData);
        b("IconAdData", IconAdData);
        b("VideoAdData", VideoAdData);
    }
};
