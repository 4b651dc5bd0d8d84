#include "engine/backend/sdl/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "packages/mediation/SimulatedNetwork.h"
#include "engine/ui/UILayout.h"

namespace {

bool Inside(const UiRect& r, Vec2 p) {
    return p.x >= r.x0 && p.x < r.x1 && p.y >= r.y0 && p.y < r.y1;
}

const char* Title(AdFormat f) {
    switch (f) {
        case AdFormat::Rewarded:
            return "Rewarded video";
        case AdFormat::AppOpen:
            return "App open ad";
        default:
            return "Interstitial";
    }
}

}  // namespace

bool AdOverlay::Update(double now, int width, int height) {
    now_ = now;
    width_ = width;
    height_ = height;
    bool was = up_;
    up_ = false;
    if (!SimulatedNetwork::IsShowing()) {
        pressed_ = hovered_ = false;
        return false;
    }
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen}) {
        SimulatedNetwork::FormatState s = SimulatedNetwork::State(f);
        if (!s.showing) continue;
        up_ = true;
        // A new show (another format, or the same one shown again) starts its countdown afresh.
        if (!was || f != format_ || s.shows != shows_) {
            format_ = f;
            shows_ = s.shows;
            shownAt_ = now;
            pressed_ = hovered_ = false;
            placement_ = f == AdFormat::Interstitial ? s.placement : "";
        }
        break;
    }
    if (!up_) pressed_ = hovered_ = false;
    return up_;
}

double AdOverlay::secondsLeft() const {
    if (!up_ || format_ != AdFormat::Rewarded) return 0;
    return std::max(0.0, rewardSeconds - (now_ - shownAt_));
}

void AdOverlay::Pointer(Vec2 at, bool down) {
    if (!up_) return;
    hovered_ = Inside(LayoutFor(width_, height_).close, at);
    if (down) {
        pressed_ = pressed_ || hovered_;  // a press that began elsewhere does not become one here
        return;
    }
    bool click = pressed_ && hovered_;
    pressed_ = false;
    if (click) Close();
}

void AdOverlay::Close() {
    if (!up_) return;
    bool watched = format_ == AdFormat::Rewarded && secondsLeft() <= 0;
    if (watched)
        SimulatedNetwork::RewardShowing();
    else
        SimulatedNetwork::CloseShowing();
    up_ = false;
    pressed_ = hovered_ = false;
}

AdOverlay::Layout AdOverlay::LayoutFor(int width, int height) const {
    auto w = static_cast<float>(width), h = static_cast<float>(height);
    float s = UILayout::ScaleFor({w, h}, {1920, 1080});
    float side = 96 * s, margin = 32 * s;
    float cardW = std::min(w - 2 * margin, 1100 * s), cardH = std::min(h - 2 * margin, 560 * s);
    Layout l;
    l.scale = s;
    l.screen = {0, 0, w, h};
    l.card = {(w - cardW) / 2, (h - cardH) / 2, (w + cardW) / 2, (h + cardH) / 2};
    l.close = {w - margin - side, margin, w - margin, margin + side};
    return l;
}

void AdOverlay::Draw(UiRenderer& ui) const {
    Layout l = LayoutFor(width_, height_);
    const float s = l.scale;
    const glm::vec4 white{1, 1, 1, 1}, soft{0.8f, 0.84f, 0.9f, 1};
    if (!up_) {
        if (SimulatedNetwork::State(AdFormat::Banner).showing) DrawBanner(ui, l);
        return;
    }
    ui.Quad(l.screen, {0.02f, 0.03f, 0.06f, 0.88f});
    ui.Quad(l.card, {0.16f, 0.2f, 0.3f, 1});
    ui.Quad({l.card.x0, l.card.y0, l.card.x1, l.card.y0 + 10 * s}, {0.95f, 0.6f, 0.15f, 1});

    float cx0 = l.card.x0 + 40 * s, cx1 = l.card.x1 - 40 * s, top = l.card.y0;
    ui.Text({cx0, top + 60 * s, cx1, top + 180 * s}, "Advertisement", 84 * s, white,
            UiRenderer::Align::Center);
    ui.Text({cx0, top + 200 * s, cx1, top + 270 * s}, Title(format_), 48 * s, soft,
            UiRenderer::Align::Center);
    if (!placement_.empty())
        ui.Text({cx0, top + 280 * s, cx1, top + 340 * s}, placement_, 36 * s, soft,
                UiRenderer::Align::Center);
    if (format_ == AdFormat::Rewarded) {
        double left = secondsLeft();
        std::string note = left > 0 ? "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s"
                                    : "Reward earned: close to collect it";
        ui.Text({cx0, top + 380 * s, cx1, top + 460 * s}, note, 44 * s, {1, 0.85f, 0.4f, 1},
                UiRenderer::Align::Center);
    }
    ui.Text({cx0, l.card.y1 - 90 * s, cx1, l.card.y1 - 30 * s}, "Esc or B closes the ad", 30 * s, soft,
            UiRenderer::Align::Center);

    glm::vec4 button = pressed_ && hovered_ ? glm::vec4(0.55f, 0.12f, 0.1f, 1)
                       : hovered_           ? glm::vec4(0.92f, 0.3f, 0.25f, 1)
                                            : glm::vec4(0.8f, 0.22f, 0.18f, 1);
    ui.Quad(l.close, button);
    ui.Text(l.close, "X", 56 * s, white, UiRenderer::Align::Center);
}

// The network banner: a standard 728 x 90 strip at the bottom centre, inside the 100 units the
// screens keep clear for it.
void AdOverlay::DrawBanner(UiRenderer& ui, const Layout& l) const {
    const float s = l.scale, w = std::min(l.screen.x1, 728 * s), h = 90 * s;
    const float x0 = (l.screen.x1 - w) / 2, y1 = l.screen.y1 - 5 * s;
    const UiRect strip{x0, y1 - h, x0 + w, y1};
    ui.Quad(strip, {0.93f, 0.94f, 0.96f, 1});
    ui.Quad({strip.x0, strip.y0, strip.x0 + 8 * s, strip.y1}, {0.95f, 0.6f, 0.15f, 1});
    ui.Text({strip.x0 + 24 * s, strip.y0, strip.x1 - 24 * s, strip.y1}, "Advertisement  -  banner", 36 * s,
            {0.2f, 0.22f, 0.28f, 1}, UiRenderer::Align::Center);
}
