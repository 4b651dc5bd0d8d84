#include "ads/QW_Video.h"

#include "ads/QuarrowAds.h"
#include "engine/io/File.h"
#include "engine/platform/Application.h"
#include "engine/scene/Registry.h"
#include "engine/time/GameHold.h"
#include "remoteconfig/CreativeFiles.h"

void QW_Video::Register(ClassBinder<QW_Video>& c) {
    c.Field("video", &QW_Video::video);
    c.Field("player", &QW_Video::player);
    c.Field("closeButton", &QW_Video::closeButton);
    c.Operation("HideVideoAd", &QW_Video::HideVideoAd);
    c.Operation("OpenAd", &QW_Video::OpenAd);
}

void QW_Video::Start() {
    Hook();
}

// Also from ShowVideoAd: a video put up before this view's first frame still reports its failure.
void QW_Video::Hook() {
    if (hooked_.Get()) return;
    if (VideoPlayer* p = player.Get()) {
        p->loopPointReached.Add(this, &QW_Video::VideoComplete);
        p->errorReceived.Add(this, &QW_Video::VideoFailed);
        hooked_ = player;
    }
}

void QW_Video::OnDisable() {
    GameHold::Release(this);  // a view that goes away holds nothing
}

void QW_Video::OnDestroy() {
    GameHold::Release(this);
    if (VideoPlayer* p = hooked_.Get()) {
        p->loopPointReached.Remove(this, &QW_Video::VideoComplete);
        p->errorReceived.Remove(this, &QW_Video::VideoFailed);
    }
}

void QW_Video::ShowVideoAd(const GameInfo& gameInfo) {
    HideVideoAd();
    std::optional<std::string> path;
    if (gameInfo.localVideoPath) path = ResolveStoredCreativePath(*gameInfo.localVideoPath);
    if (!path || !File::Exists(*path)) return;
    if (Text* text = video.gameNameText.Get()) text->text = gameInfo.gameNameOnVideo.value_or("");
    appUrl = gameInfo.gameUrl.value_or("");
    if (GameObject* root = video.Ad.Get()) root->SetActive(true);
    shownGame = gameInfo.gameName.value_or("");
    GameHold::Hold(this);  // the game stands still while the video is up, its time scale untouched
    Hook();
    if (VideoPlayer* p = player.Get()) {
        p->realTime = true;  // so the video itself runs while it holds the game
        p->source = VideoSource::Url;
        p->url = *path;
        p->Play();
    }
}

void QW_Video::HideVideoAd() {
    GameHold::Release(this);
    if (GameObject* root = video.Ad.Get()) root->SetActive(false);
}

void QW_Video::OpenAd() {
    Application::OpenURL(appUrl);
}

void QW_Video::VideoComplete() {
    if (QuarrowAds* presenter = QuarrowAds::Instance()) presenter->VideoCompleted();
}

// No black panel left up: as if the game had no video, and on to the next game's.
void QW_Video::VideoFailed() {
    HideVideoAd();
    if (QuarrowAds* presenter = QuarrowAds::Instance()) presenter->VideoFailed();
}
