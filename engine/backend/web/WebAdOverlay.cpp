/*
 * Mirrors the simulated network's current show onto an HTML layer over the page. Each Update reads
 * the network's state, rewrites the layer only when its text must change, and hides it once
 * nothing is showing. The page's close button comes back through an exported C function and the
 * current pointer to Close, which ends the show at the network and takes the layer down.
 */
#include "engine/backend/web/WebAdOverlay.h"

#include <emscripten.h>

#include <cmath>

#include "packages/mediation/SimulatedNetwork.h"

namespace {

WebAdOverlay* current = nullptr;  // the overlay whose close button is on the page

// clang-format off
EM_JS(void, ShowLayer, (const char* title, const char* detail), {
    var layer = document.getElementById('gallop-ad');
    if (!layer) {
        layer = document.createElement('div');
        layer.id = 'gallop-ad';
        layer.style.cssText = 'position:fixed;inset:0;z-index:10;display:flex;flex-direction:column;' +
            'align-items:center;justify-content:center;background:rgba(10,16,24,0.88);color:#e8eef4;' +
            'font:20px sans-serif;touch-action:none;user-select:none;-webkit-user-select:none';
        layer.innerHTML = '<button id="gallop-ad-close" aria-label="Close" style="position:absolute;top:16px;' +
            'right:16px;width:48px;height:48px;border-radius:24px;border:2px solid #e8eef4;background:#2a3b4d;' +
            'color:#e8eef4;font:24px sans-serif">&#x2715;</button><div id="gallop-ad-title" ' +
            'style="font-size:28px;margin-bottom:12px"></div><div id="gallop-ad-detail" ' +
            'style="padding:0 24px;text-align:center;overflow-wrap:anywhere"></div>';
        document.body.appendChild(layer);
        var close = function(e) { e.preventDefault(); Module['_WebAdOverlayClose'](); };
        layer.querySelector('#gallop-ad-close').addEventListener('click', close);
        // Cancelling touchend keeps the browser from sending a click after it, so one tap closes
        // once.
        layer.querySelector('#gallop-ad-close').addEventListener('touchend', close);
    }
    layer.querySelector('#gallop-ad-title').textContent = UTF8ToString(title);
    layer.querySelector('#gallop-ad-detail').textContent = UTF8ToString(detail);
    layer.style.display = 'flex';
});

EM_JS(void, HideLayer, (), {
    var layer = document.getElementById('gallop-ad');
    if (layer) layer.style.display = 'none';
});
// clang-format on

std::string FormatText(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded:
            return "Rewarded video";
        case AdFormat::AppOpen:
            return "App open";
        default:
            return "Interstitial";
    }
}

}  // namespace

// C linkage and the keepalive give the script a stable name to call; with no ad up the call does
// nothing.
extern "C" EMSCRIPTEN_KEEPALIVE void WebAdOverlayClose() {
    if (current) current->Close();
}

bool WebAdOverlay::Update(double now) {
    now_ = now;
    const bool was = up_;
    up_ = false;
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen}) {
        SimulatedNetwork::FormatState s = SimulatedNetwork::State(f);
        if (!s.showing) continue;
        up_ = true;
        std::string detail = FormatText(f) + (s.placement.empty() ? "" : " \u00b7 " + s.placement);
        if (!was || f != format_ || s.shows != shows_) {  // a new show starts its countdown afresh
            format_ = f;
            shows_ = s.shows;
            shownAt_ = now;
            // No countdown is ever -1, so the test below must rewrite the layer for the new show.
            secondsShown_ = -1;
        }
        // Rounded up: 0.2 s into the show, 4.8 s remain and read as 5; the text goes at 5 s, when
        // the reward is due.
        const int left = f == AdFormat::Rewarded
                             ? static_cast<int>(std::ceil(std::max(0.0, rewardSeconds - (now - shownAt_))))
                             : 0;
        if (!was || left != secondsShown_) {
            secondsShown_ = left;
            if (left > 0) detail += " \u00b7 reward in " + std::to_string(left) + " s";
            ShowLayer("Advertisement", detail.c_str());
        }
        // One ad at a time: the first showing format in the list's order wins.
        break;
    }
    current = up_ ? this : nullptr;
    if (was && !up_) HideLayer();
    return up_;
}

void WebAdOverlay::Close() {
    if (!up_) return;
    // Time is that of the last Update, so the reward agrees with the countdown on the page, not
    // with the moment of the click.
    const bool watched = format_ == AdFormat::Rewarded && now_ - shownAt_ >= rewardSeconds;
    if (watched)
        SimulatedNetwork::RewardShowing();
    else
        SimulatedNetwork::CloseShowing();
    // Cleared here so a second Close returns early and the next Update treats whatever is showing
    // as new.
    up_ = false;
    current = nullptr;
    HideLayer();
}
