#pragma once
// The house video: a panel playing a promoted game's video, followed by the next game's when it ends.
// While it is up the game is held (engine/time/GameHold.h); the video paces itself by real time.
// A video that cannot be played closes the panel and hands over to the next game's the same way.

#include <string>

#include "ads/VideoComponents.h"
#include "core/GameInfo.h"
#include "engine/media/VideoPlayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RegistryFwd.h"
#include "engine/ui/Button.h"

class QW_Video : public Component {
public:
    VideoComponents video;       // the panel, set in the scene
    Handle<VideoPlayer> player;  // plays the video, set in the scene
    std::string appUrl;          // store link of the game shown
    Handle<Button> closeButton;  // stops the house video; the presenter wires it (optional)

    static void Register(ClassBinder<QW_Video>& c);

    void Start() override;      // hooks VideoComplete and VideoFailed to the player's events
    void OnDisable() override;  // lets go of the game
    void OnDestroy() override;  // unhooks them

    void ShowVideoAd(const GameInfo& gameInfo);
    void HideVideoAd();
    void OpenAd();  // the game's store page

    std::string shownGame;  // name of the game whose video was last put up (for `print ads`)

private:
    void Hook();  // once: the player's end and error events to this view
    void VideoComplete();
    void VideoFailed();
    Handle<VideoPlayer> hooked_;  // the player VideoComplete and VideoFailed are hooked to
};
