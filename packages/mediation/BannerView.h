#pragma once
// A banner view of the SDK, created at will with a size and a screen position. It shows itself once
// loaded; Hide takes it off screen, Destroy ends it for good (no event of it runs afterwards).

#include <cstdint>

#include "packages/mediation/AdError.h"
#include "packages/mediation/AdInfo.h"
#include "packages/mediation/MediationEvent.h"

enum class BannerSize { Banner };  // the standard 320 x 50 banner
enum class BannerPosition { Bottom, Top };

class BannerView {
public:
    BannerView(BannerSize size, BannerPosition position);
    ~BannerView();  // destroys the view if Destroy was not called
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    MediationEvent<const AdInfo&> onAdLoaded;                      // filled; now on screen
    MediationEvent<const AdInfo&, const AdError&> onAdLoadFailed;  // no banner this time
    MediationEvent<const AdInfo&> onAdOpened;                      // the player tapped it
    MediationEvent<const AdInfo&, const AdError&> onAdOpenFailed;  // the tap could not open it
    MediationEvent<const AdInfo&> onAdClosed;                      // back from what the tap opened

    void Load();     // completes on a later frame; a loaded view shows unless hidden
    void Hide();     // off screen until loaded again
    void Destroy();  // gone; pending events are dropped

    BannerSize size() const { return size_; }
    BannerPosition position() const { return position_; }
    bool isLoaded() const { return loaded_; }
    bool isVisible() const { return loaded_ && !hidden_ && !destroyed_; }  // on screen
    bool isDestroyed() const { return destroyed_; }
    uint64_t id() const { return id_; }  // unique for the run

private:
    friend class SimulatedNetwork;
    BannerSize size_;
    BannerPosition position_;
    bool loaded_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
    uint64_t id_;
};
