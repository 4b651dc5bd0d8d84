/*
 * Simulates an ad network with a small state per format and a queue of delayed actions. Requests
 * check and change that state, then queue a callback that raises the matching event. Pump, run in
 * the frame's SDK stage, takes the due entries and calls them. Callbacks capture a format or a
 * banner id, not a pointer, and look the object up again when they run. Register has to come
 * first, because the state lives in the engine context.
 */
#include "packages/mediation/SimulatedNetwork.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "engine/EngineContext.h"
#include "engine/base/ServiceSlot.h"
#include "engine/platform/FramePhases.h"
#include "engine/platform/Reachability.h"
#include "engine/time/GameHold.h"
#include "engine/time/Time.h"
#include "packages/mediation/BannerView.h"
#include "packages/mediation/MediationSdk.h"

namespace {

// SDK error codes, after the common mediation ones.
constexpr int kNoFill = 204;
constexpr int kNoConnection = -1009;
constexpr int kNotReady = -24;
constexpr int kAlreadyShowing = -23;
constexpr int kDisplayFailed = -25;

// Loaded and showing may both be true: the next ad can be loaded while one is up.
struct Slot {
    bool loaded = false;
    bool loading = false;
    bool showing = false;
    bool openFailed = false;  // the current show failed before it was reported opened
    uint64_t showSerial = 0;
    int shows = 0;
    std::string placement;
};

struct Pending {
    uint64_t dueFrame;  // runs at the start of this frame or a later one
    double dueReal;     // and once this much real time has passed
    std::function<void()> action;
};

struct NetState {
    std::array<bool, 4> fill{true, true, true, true};
    std::array<Slot, 4> slots;  // by AdFormat; the banner slot counts shows only
    std::vector<Pending> queue;
    std::map<uint64_t, BannerView*> banners;
    bool autoPause = false;  // a full-screen ad holds the game while it is up
    bool initialized = false;
    int loadLatencyFrames = 3;
    float retryDelaySeconds = 2.0f;
    ~NetState() { GameHold::Release(this); }  // an ad up when the network goes lets go of the game
};

NetState& NetSlot() {
    return ServiceSlot<NetState>::Get();
}

// The enumerator is the index, Interstitial 0 to AppOpen 3, so a new format also needs a longer
// slots and fill array.
Slot& SlotOf(AdFormat f) {
    return NetSlot().slots[static_cast<size_t>(f)];
}

// Banners have no shared ad; that format would land on the interstitial, so pass full-screen
// formats here.
FullScreenAd& AdOf(AdFormat f) {
    switch (f) {
        case AdFormat::Rewarded:
            return MediationSdk::Rewarded();
        case AdFormat::AppOpen:
            return MediationSdk::AppOpen();
        default:
            return MediationSdk::Interstitial();
    }
}

// A load of `f` succeeds: the format fills and the device is online.
bool Filled(AdFormat f) {
    return SimulatedNetwork::Fill(f) && Reachability::IsReachable();
}

// Why a load that did not fill failed.
AdError LoadError() {
    // Being offline takes precedence: with fill switched off and no connection, the code is -1009,
    // not 204.
    return Reachability::IsReachable() ? AdError(kNoFill, "No fill")
                                       : AdError(kNoConnection, "No internet connection");
}

AdInfo InfoOf(AdFormat f, std::string placement = {}) {
    AdInfo info;
    info.format = f;
    info.adUnitIdentifier = std::string("sim-") + SimulatedNetwork::FormatName(f);
    info.networkName = "SimulatedNetwork";
    info.placement = std::move(placement);
    return info;
}

// Ends the full-screen ad on screen; returns its format, or false when none is up.
bool EndShow(AdFormat* format) {
    NetState& s = NetSlot();
    for (size_t i = 0; i < s.slots.size(); ++i)
        if (s.slots[i].showing) {
            s.slots[i].showing = false;
            *format = static_cast<AdFormat>(i);
            // The state's address identifies the hold, the same one Show passes. Released even if
            // auto-pause is off by now, as it may have been on when the ad went up.
            GameHold::Release(&s);
            return true;
        }
    return false;
}

}  // namespace

void SimulatedNetwork::SetFill(AdFormat format, bool filled) {
    NetSlot().fill[static_cast<size_t>(format)] = filled;
}

bool SimulatedNetwork::Fill(AdFormat format) {
    return NetSlot().fill[static_cast<size_t>(format)];
}

SimulatedNetwork::FormatState SimulatedNetwork::State(AdFormat format) {
    if (!ServiceSlot<NetState>::Installed()) return {};  // not registered: nothing loaded or shown
    const Slot& slot = SlotOf(format);
    FormatState out;
    out.shows = slot.shows;
    out.placement = slot.placement;
    if (format == AdFormat::Banner) {
        // One loaded or visible view is enough to set the flag for the whole format.
        for (auto& [id, view] : NetSlot().banners) {
            out.loaded = out.loaded || view->isLoaded();
            out.showing = out.showing || view->isVisible();
        }
    } else {
        out.loaded = slot.loaded;
        out.showing = slot.showing;
    }
    return out;
}

bool SimulatedNetwork::IsShowing() {
    if (!ServiceSlot<NetState>::Installed()) return false;  // not registered: no ads at all
    for (const Slot& slot : NetSlot().slots)
        if (slot.showing) return true;
    return false;
}

bool SimulatedNetwork::CloseShowing() {
    AdFormat f;
    if (!EndShow(&f)) return false;
    // Copied now: another interstitial may be shown before the event runs and would replace the
    // slot's placement.
    std::string placement = SlotOf(f).placement;
    Later(1, [f, placement] { AdOf(f).onAdClosed.Raise(InfoOf(f, placement)); });
    return true;
}

bool SimulatedNetwork::RewardShowing() {
    AdFormat f;
    if (!EndShow(&f)) return false;
    // Reward and close share one action, which fixes their order. For other formats this is a
    // plain close.
    Later(1, [f] {
        if (f == AdFormat::Rewarded) MediationSdk::Rewarded().onAdRewardEarned.Raise(InfoOf(f));
        AdOf(f).onAdClosed.Raise(InfoOf(f, SlotOf(f).placement));
    });
    return true;
}

bool SimulatedNetwork::FailShowing() {
    AdFormat f;
    if (!EndShow(&f)) return false;
    // If the show fails in the frame it began, its opened report is still queued; this flag
    // silences it, leaving only open-failed.
    SlotOf(f).openFailed = true;
    Later(1,
          [f] { AdOf(f).onAdOpenFailed.Raise(InfoOf(f), AdError(kDisplayFailed, "Ad failed to display")); });
    return true;
}

// The match is exact and case-sensitive: "appopen" is found, "AppOpen" is not. On false, `out` is
// left untouched.
bool SimulatedNetwork::ParseFormat(const std::string& name, AdFormat* out) {
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner, AdFormat::AppOpen})
        if (name == FormatName(f)) {
            *out = f;
            return true;
        }
    return false;
}

const char* SimulatedNetwork::FormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::Banner:
            return "banner";
        case AdFormat::AppOpen:
            return "appopen";
    }
    return "?";
}

std::unique_ptr<ServiceOwner> SimulatedNetwork::MakeState() {
    return ServiceSlot<NetState>::Make();
}

// Anything below 1 acts as 1, because Later raises it. Loads already queued keep their due frame.
void SimulatedNetwork::SetLoadLatencyFrames(int frames) {
    NetSlot().loadLatencyFrames = frames;
}

void SimulatedNetwork::SetRetryDelaySeconds(float seconds) {
    NetSlot().retryDelaySeconds = seconds;
}

bool SimulatedNetwork::Register() {
    EngineContext::AddService(&MakeState);
    return FramePhases::Add(FramePhases::Stage::Sdk, &Pump);
}

void SimulatedNetwork::Load(FullScreenAd& ad) {
    const AdFormat f = ad.format();
    Slot& slot = SlotOf(f);
    // A repeated request is dropped without an event of its own; the load under way, or the ad
    // already there, stands for it.
    if (slot.loading || slot.loaded) return;
    slot.loading = true;
    Later(NetSlot().loadLatencyFrames, [f] {
        Slot& s = SlotOf(f);
        if (!s.loading) return;
        // Cleared before the events, so that a failure handler calling Load starts a new load
        // instead of being turned away above.
        s.loading = false;
        FullScreenAd& target = AdOf(f);
        if (Filled(f)) {
            s.loaded = true;
            target.onAdLoaded.Raise(InfoOf(f));
            return;
        }
        target.onAdLoadFailed.Raise(InfoOf(f), LoadError());
        // The retry passes through Load's own check, so it does nothing if a handler has got the
        // format loading or loaded by then. While loads fail and the flag stays set, each failure
        // queues another retry.
        if (target.retryAfterDelay)
            LaterReal(NetSlot().retryDelaySeconds, [f] { SimulatedNetwork::Load(AdOf(f)); });
    });
}

bool SimulatedNetwork::IsLoaded(const FullScreenAd& ad) {
    return SlotOf(ad.format()).loaded;
}

void SimulatedNetwork::Show(FullScreenAd& ad, const std::string& placement) {
    NetState& s = NetSlot();
    const AdFormat f = ad.format();
    Slot& slot = SlotOf(f);
    if (!slot.loaded) {
        if (f == AdFormat::AppOpen) return;  // nothing ready: a show does nothing
        Later(1, [f] { AdOf(f).onAdOpenFailed.Raise(InfoOf(f), AdError(kNotReady, "Ad not ready")); });
        return;
    }
    // Checked before the loaded flag is spent, so the refused ad stays ready and can be shown once
    // the other is down.
    if (IsShowing()) {
        Later(1, [f] {
            AdOf(f).onAdOpenFailed.Raise(InfoOf(f), AdError(kAlreadyShowing, "Another ad is showing"));
        });
        return;
    }
    // Spent as soon as it goes up, which lets the next ad load behind it.
    slot.loaded = false;
    slot.showing = true;
    slot.openFailed = false;
    ++slot.shows;
    if (f == AdFormat::Interstitial) slot.placement = placement;
    // Ties the opened report to this one show; a later show of the format has a higher number and
    // makes an old report void.
    const uint64_t serial = ++slot.showSerial;
    // The ad covers the screen: the game stands still behind it, its time scale untouched.
    if (s.autoPause) GameHold::Hold(&s);
    Later(1, [f, serial, placement] {
        Slot& now = SlotOf(f);
        if (now.showSerial != serial || now.openFailed) return;
        AdOf(f).onAdOpened.Raise(InfoOf(f, placement));
    });
}

void SimulatedNetwork::AddBanner(BannerView& view) {
    NetSlot().banners[view.id()] = &view;
}

void SimulatedNetwork::ForgetBanner(BannerView& view) {
    NetSlot().banners.erase(view.id());
}

void SimulatedNetwork::LoadBanner(BannerView& view) {
    // The view may be deleted before the load completes, so the action keeps its id and searches
    // the map; a forgotten view is simply not found.
    const uint64_t id = view.id();
    Later(NetSlot().loadLatencyFrames, [id] {
        auto it = NetSlot().banners.find(id);
        if (it == NetSlot().banners.end() || it->second->isDestroyed()) return;  // destroyed meanwhile
        BannerView& v = *it->second;
        if (Filled(AdFormat::Banner)) {
            v.loaded_ = true;
            v.hidden_ = false;
            ++SlotOf(AdFormat::Banner).shows;
            v.onAdLoaded.Raise(InfoOf(AdFormat::Banner));
            return;
        }
        // The loaded flag is not touched, so a banner from an earlier load stays up when a reload
        // fails.
        v.onAdLoadFailed.Raise(InfoOf(AdFormat::Banner), LoadError());
    });
}

// Read when an ad is shown; changing it does not hold or free the game for an ad already up.
void SimulatedNetwork::SetAutoPause(bool pause) {
    NetSlot().autoPause = pause;
}

bool SimulatedNetwork::IsInitialized() {
    return NetSlot().initialized;
}

void SimulatedNetwork::Initialize() {
    Later(NetSlot().loadLatencyFrames, [] {
        // Set before the event, so handlers asking IsInitialized get true.
        NetSlot().initialized = true;
        MediationSdk::onSdkInitialized().Raise(true, AdError());
    });
}

void SimulatedNetwork::Later(int frames, std::function<void()> action) {
    // Asked at frame 10, 3 frames gives frame 13, while 0 or a negative count gives 11. The zero
    // real time leaves only the frame to wait for.
    NetSlot().queue.push_back(
        Pending{Time::frameCount() + static_cast<uint64_t>(std::max(frames, 1)), 0, std::move(action)});
}

void SimulatedNetwork::LaterReal(float seconds, std::function<void()> action) {
    // Both limits apply: 2 s asked at 30.5 s is due from 32.5 s, and even a zero delay waits for
    // the next frame.
    NetSlot().queue.push_back(
        Pending{Time::frameCount() + 1, Time::unscaledTime() + seconds, std::move(action)});
}

void SimulatedNetwork::Pump() {
    // Take what is due first: a handler may queue more, which waits for a later frame.
    std::vector<Pending> due;
    auto& queue = NetSlot().queue;
    // Entries that are not yet due stay in their order; erase returns the next one, so only the
    // other branch advances.
    for (auto it = queue.begin(); it != queue.end();) {
        if (it->dueFrame <= Time::frameCount() && it->dueReal <= Time::unscaledTime()) {
            due.push_back(std::move(*it));
            it = queue.erase(it);
        } else {
            ++it;
        }
    }
    // Runs in the order queued, so an ad shown and closed within one frame still reports opened
    // before closed. The loop walks the local list because an action may grow the shared queue and
    // invalidate its iterators.
    for (Pending& p : due) p.action();
}
