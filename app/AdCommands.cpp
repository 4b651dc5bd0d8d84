/*
 * Adds script commands that steer the simulated ad network, edit ad places in the loaded document
 * and print the ad state as one line of JSON. Handlers check their words first and throw
 * ScriptError on a wrong form, so a mistyped command changes nothing. The state line joins two
 * sources: the simulated network's record for each format, and the house views reached through the
 * presenter.
 */
#include "app/AdCommands.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "ads/QW_Banner.h"
#include "ads/QW_Interstitial.h"
#include "ads/QW_Video.h"
#include "ads/QuarrowAds.h"
#include "app/ScriptRunner.h"
#include "core/MainJSONData.h"
#include "core/SaveData.h"
#include "engine/platform/Reachability.h"
#include "packages/mediation/SimulatedNetwork.h"

namespace {

using json = nlohmann::ordered_json;

// Accepts the exact lower-case words only; anything else ends in the caller's usage text.
bool OnOff(const std::string& word, const char* usage) {
    if (word == "on") return true;
    if (word == "off") return false;
    throw ScriptError(std::string("usage: ") + usage);
}

void ExpectNone(const ScriptRunner::Args& a, const char* usage) {
    if (!a.empty()) throw ScriptError(std::string("usage: ") + usage);
}

// Looks at the whole hierarchy: a root that is itself active under a hidden parent counts as down,
// and so does a missing one.
bool Up(const Handle<GameObject>& root) {
    GameObject* o = root.Get();
    return o && o->activeInHierarchy();
}

// The name is left out while the view is down, because a view may still keep the name of its last
// game, as the video view does.
json House(bool up, const std::string& game) {
    json view = {{"up", up}};
    if (up) view["game"] = game;
    return view;
}

json PrintAds() {
    json line = json::object();
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen, AdFormat::Banner}) {
        SimulatedNetwork::FormatState s = SimulatedNetwork::State(f);
        json entry = {{"loaded", s.loaded}, {"showing", s.showing}, {"shows", s.shows}};
        // Null instead of an empty string tells a reader plainly that no placement is recorded.
        if (f == AdFormat::Interstitial)
            entry["placement"] = s.placement.empty() ? json(nullptr) : json(s.placement);
        line[SimulatedNetwork::FormatName(f)] = entry;
    }
    // All three start as down, so the line keeps the same keys when there is no presenter or a
    // view is missing.
    json house = {
        {"banner", House(false, {})}, {"interstitial", House(false, {})}, {"video", House(false, {})}};
    if (QuarrowAds* presenter = QuarrowAds::Instance()) {
        if (QW_Banner* b = presenter->banner.Get())
            house["banner"] = House(Up(b->bannerTop.bannerAD) || Up(b->bannerBottom.bannerAD), b->shownGame);
        if (QW_Interstitial* i = presenter->interstitial.Get()) {
            house["interstitial"] = House(Up(i->interstitialAd.Ad), i->shownGame);
            // Reported only while the panel is up, so a script can wait for the close button to
            // unlock.
            if (Button* close = i->interstitialAd.closeButton.Get(); close && Up(i->interstitialAd.Ad))
                house["interstitial"]["closeInteractable"] = close->interactable;
        }
        if (QW_Video* v = presenter->video.Get()) house["video"] = House(Up(v->video.Ad), v->shownGame);
    }
    line["house"] = house;
    return line;
}

}  // namespace

void AddAdCommands(ScriptRunner& runner) {
    runner.AddCommand("net", [](ScriptRunner&, const ScriptRunner::Args& a) {
        if (a.size() != 1) throw ScriptError("usage: net on|off");
        Reachability::Set(OnOff(a[0], "net on|off") ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                    : NetworkReachability::NotReachable);
    });
    runner.AddCommand("ad place", [](ScriptRunner&, const ScriptRunner::Args& a) {
        const char* usage = "ad place PLACE on|off [network|house|both]";
        if (a.size() != 2 && a.size() != 3) throw ScriptError(std::string("usage: ") + usage);
        const bool on = OnOff(a[1], usage);
        // Stays empty when the third word is left out, and the place then keeps the priority it
        // had.
        std::optional<AdPriority> priority;
        if (a.size() == 3) {
            if (a[2] == "network")
                priority = AdPriority::Network;
            else if (a[2] == "house")
                priority = AdPriority::CrossPromo;
            else if (a[2] == "both")
                priority = AdPriority::Both;
            else
                throw ScriptError(std::string("usage: ") + usage);
        }
        // Tries the placement values 0 to 13 and compares their names with the first word. A match
        // returns from inside the loop, so the error below it is reached only by an unknown name.
        for (int p = 0; p < 14; ++p) {
            const auto place = static_cast<AdPlacement>(p);
            if (a[0] != MainJSONData::PlacementName(place)) continue;
            if (!SaveData::Instance || !SaveData::Instance->mainJSON)
                throw ScriptError("ad place: no document");
            std::optional<AdPlacements>& record = SaveData::Instance->mainJSON->Placement(place);
            // A place the document doesn't list gets a default record first, so it can be switched
            // on too.
            if (!record) record.emplace();
            record->canUse = on;
            if (priority) record->priority = *priority;
            return;
        }
        throw ScriptError("ad place: no place '" + a[0] +
                          "' (canShowAdOnMenuPlayButton ... canShowAdOnHomeButton)");
    });
    runner.AddCommand("ad fill", [](ScriptRunner&, const ScriptRunner::Args& a) {
        const char* usage = "ad fill interstitial|rewarded|banner|appopen on|off";
        AdFormat format;
        // The count is tested first, so a[0] exists when it is parsed; format is used only after
        // parsing succeeds.
        if (a.size() != 2 || !SimulatedNetwork::ParseFormat(a[0], &format))
            throw ScriptError(std::string("usage: ") + usage);
        SimulatedNetwork::SetFill(format, OnOff(a[1], usage));
    });
    runner.AddCommand("ad close", [](ScriptRunner&, const ScriptRunner::Args& a) {
        ExpectNone(a, "ad close");
        // Having no ad to close is an error, not a silent pass, so a script that expected one
        // stops being believed at this step.
        if (!SimulatedNetwork::CloseShowing()) throw ScriptError("ad close: no full-screen ad is showing");
    });
    runner.AddCommand("ad reward", [](ScriptRunner&, const ScriptRunner::Args& a) {
        ExpectNone(a, "ad reward");
        if (!SimulatedNetwork::RewardShowing()) throw ScriptError("ad reward: no full-screen ad is showing");
    });
    runner.AddCommand("ad fail-open", [](ScriptRunner&, const ScriptRunner::Args& a) {
        ExpectNone(a, "ad fail-open");
        if (!SimulatedNetwork::FailShowing()) throw ScriptError("ad fail-open: no full-screen ad is showing");
    });
    runner.AddCommand("print ads", [](ScriptRunner& r, const ScriptRunner::Args& a) {
        ExpectNone(a, "print ads");
        r.PrintLine(PrintAds().dump());
    });
}
