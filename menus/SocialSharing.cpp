/*
 * Builds store and social links from text settings and hands them to the system to open or share.
 * The constructor fills three addresses from the settings file; bound fields can then replace them
 * from the scene. The button handlers read the addresses only when clicked, so a later change to a
 * field takes effect at the next click.
 */
#include "menus/SocialSharing.h"

#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Share.h"
#include "engine/scene/Registry.h"

namespace {
std::string SettingOrEmpty(std::string_view key) {
    // A missing key and a value that is not a string both give an empty text, so construction goes
    // on without that setting.
    const auto* value = ::Settings::Find(key);
    return value && value->is_string() ? value->get<std::string>() : "";
}
}  // namespace

// Runs before scene fields can be applied to the object, so these values act as defaults that a
// scene may override.
SocialSharing::SocialSharing()
    : moreGameUrl(SettingOrEmpty("moreGamesUrl")),
      googleStoreUrl(SettingOrEmpty("storePrefix")),
      appleStoreUrl(SettingOrEmpty("appleStorePrefix")) {}

void SocialSharing::Register(ClassBinder<SocialSharing>& c) {
    c.Field("platform", &SocialSharing::platform);
    c.Field("appleRateUsId", &SocialSharing::appleRateUsId);
    c.Field("instagramUrl", &SocialSharing::instagramUrl);
    c.Field("youTubeUrl", &SocialSharing::youTubeUrl);
    c.Field("faceBookUrl", &SocialSharing::faceBookUrl);
    c.Field("moreGameUrl", &SocialSharing::moreGameUrl);
    c.Field("googleStoreUrl", &SocialSharing::googleStoreUrl);
    c.Field("appleStoreUrl", &SocialSharing::appleStoreUrl);
    c.Operation("RateUS", &SocialSharing::RateUS);
    c.Operation("ShareAapp", &SocialSharing::ShareAapp);
    c.Operation("OnClickMoreGames", &SocialSharing::OnClickMoreGames);
    c.Operation("OnClickInsta", &SocialSharing::OnClickInsta);
    c.Operation("OnClickFB", &SocialSharing::OnClickFB);
    c.Operation("OnClickYoutube", &SocialSharing::OnClickYoutube);
}

void SocialSharing::RateUS() {
    // Chooses by the platform field, not by the device the game runs on.
    switch (platform) {
        case AppStore::Apple:
            Application::OpenURL(AppleStoreLink());
            break;
        case AppStore::Google:
            Application::OpenURL(AndroidStoreLink());
            break;
        default:
            break;  // a value from a scene file that names no store
    }
}

void SocialSharing::ShareAapp() {
    Intent intent;
    intent.setAction(Intent::ACTION_SEND);
    // For a product called Pony the text is "Check out Pony? ", then the link on a line of its
    // own.
    intent.putExtra(Intent::EXTRA_TEXT,
                    "Check out " + Application::productName() + "? " + "\n" + AndroidStoreLink());
    // The type decides which apps can take the text, so it has to be set before the intent is
    // wrapped in the chooser.
    intent.setType("text/plain");
    Share::StartActivity(Intent::createChooser(intent, "Share"));
}

void SocialSharing::OnClickMoreGames() {
    Application::OpenURL(moreGameUrl);
}

void SocialSharing::OnClickInsta() {
    Application::OpenURL(instagramUrl);
}

void SocialSharing::OnClickFB() {
    Application::OpenURL(faceBookUrl);
}

void SocialSharing::OnClickYoutube() {
    Application::OpenURL(youTubeUrl);
}

std::string SocialSharing::AndroidStoreLink() const {
    // Joined without a separator, so the prefix must already end in "id=": with the identifier
    // com.example.pony the link ends in "id=com.example.pony".
    return googleStoreUrl + Application::identifier();
}

std::string SocialSharing::AppleStoreLink() const {
    // The prefix already ends in "id", so the field holds the digits alone: 123 gives "app/id123".
    return appleStoreUrl + appleRateUsId;
}
