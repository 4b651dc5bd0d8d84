#pragma once
// Outbound links: rate the game in its store, share it through the system's share sheet, and open
// the maker's more-games and social pages. Every address is a setting; none is checked here (the
// system ignores what it cannot open).

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/RegistryFwd.h"
#include "menus/AppStore.h"

class SocialSharing : public Component {
public:
    AppStore platform = AppStore::Apple;  // which store RateUS opens
    std::string appleRateUsId;            // the game's numeric id in the Apple store
    std::string instagramUrl;
    std::string youTubeUrl;
    std::string faceBookUrl;
    std::string moreGameUrl;     // the maker's developer page in the Android store
    std::string googleStoreUrl;  // Android store link up to and including "id="
    std::string appleStoreUrl;   // Apple store link up to and including "app/id"

    // The three store settings start from the settings file.
    SocialSharing();
    static void Register(ClassBinder<SocialSharing>& c);

    void RateUS();     // the store page of this game for `platform`
    void ShareAapp();  // the share sheet with "Check out <product>? " and the Android store link
    void OnClickMoreGames();
    void OnClickInsta();
    void OnClickFB();
    void OnClickYoutube();

    std::string AndroidStoreLink() const;  // googleStoreUrl + the package identifier
    std::string AppleStoreLink() const;    // appleStoreUrl + appleRateUsId
};
