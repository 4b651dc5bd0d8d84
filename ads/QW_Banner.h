#pragma once
// The house banner: one promoted game's icon, name and description at the top or the bottom of the
// screen, moving on to the next game every 20 seconds of game time.

#include <memory>
#include <string>

#include "ads/BannerComponents.h"
#include "ads/BannerShowType.h"
#include "core/GameInfo.h"
#include "engine/scene/Component.h"
#include "engine/scene/RegistryFwd.h"

class Texture;

class QW_Banner : public Component {
public:
    BannerComponents bannerTop;     // layout at the top, set in the scene
    BannerComponents bannerBottom;  // layout at the bottom, set in the scene
    std::shared_ptr<Texture> icon;  // the icon last loaded
    std::string appUrl;             // store link of the game shown

    static void Register(ClassBinder<QW_Banner>& c);

    void ShowBanner(BannerShowType bannerShowType, const GameInfo& gameInfo);
    void HideBanner();  // also cancels a pending refresh
    void OpenAd();      // the game's store page

    std::string shownGame;  // name of the game on the banner while it is up (for `print ads`)

private:
    Routine RefreshTimer();
};
