/*
 * Shows the simulated network's ads over the game and turns the player's input into the end of a
 * show. Update runs first in a frame: it asks the network what is showing and stores the time and
 * screen size that the countdown, the pointer test and the drawing then share. Pointer leads to
 * Close, which reports either a reward or an early close to the network. Clicks and drawing both
 * take their rectangles from LayoutFor, so the button reacts where it is seen.
 */
#include "engine/backend/sdl/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/backend/gl/RenderAssets.h"
#include "engine/ui/UILayout.h"
#include "packages/mediation/SimulatedNetwork.h"

namespace {

bool Inside(const UiRect& r, Vec2 p) {
    // Right and bottom edges are outside, so an empty rectangle contains no point.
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
        // A press is forgotten with its ad, so it cannot close the next one.
        pressed_ = hovered_ = false;
        return false;
    }
    // The first format found showing, in this order, is the one followed.
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen}) {
        SimulatedNetwork::FormatState s = SimulatedNetwork::State(f);
        if (!s.showing) continue;
        up_ = true;
        // A new show (another format, or the same one shown again) starts its countdown afresh.
        if (!was || f != format_ || s.shows != shows_) {
            format_ = f;
            // The count reveals a repeat of the same format even when no frame without an ad came
            // between.
            shows_ = s.shows;
            shownAt_ = now;
            pressed_ = hovered_ = false;
            // Only an interstitial's placement is named; Draw leaves the line out when this is
            // empty.
            placement_ = f == AdFormat::Interstitial ? s.placement : "";
        }
        break;
    }
    if (!up_) pressed_ = hovered_ = false;
    return up_;
}

double AdOverlay::secondsLeft() const {
    if (!up_ || format_ != AdFormat::Rewarded) return 0;
    // Shown at 10 with the time now 12, 3 s are left. The time moves only in Update, so one
    // frame's calls agree.
    return std::max(0.0, rewardSeconds - (now_ - shownAt_));
}

void AdOverlay::Pointer(Vec2 at, bool down) {
    if (!up_) return;
    hovered_ = Inside(LayoutFor(width_, height_).close, at);
    if (down) {
        pressed_ = pressed_ || hovered_;  // a press that began elsewhere does not become one here
        return;
    }
    // Both are needed: releasing away from the button cancels the press.
    bool click = pressed_ && hovered_;
    pressed_ = false;
    if (click) Close();
}

void AdOverlay::Close() {
    if (!up_) return;
    // Read before up_ is cleared, and the format is checked, because secondsLeft also returns 0
    // for other formats and when no ad is up.
    bool watched = format_ == AdFormat::Rewarded && secondsLeft() <= 0;
    if (watched)
        SimulatedNetwork::RewardShowing();
    else
        SimulatedNetwork::CloseShowing();
    // Cleared at once, so a second close in the same frame does nothing.
    up_ = false;
    pressed_ = hovered_ = false;
}

const char* AdOverlay::PictureOf(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded:
            return "ads/test_rewarded.png";
        case AdFormat::AppOpen:
            return "ads/test_app_open.png";
        default:
            return "ads/test_interstitial.png";
    }
}

AdOverlay::Layout AdOverlay::LayoutFor(int width, int height) const {
    auto w = static_cast<float>(width), h = static_cast<float>(height);
    float s = UILayout::ScaleFor({w, h}, {1920, 1080});
    float side = 96 * s, margin = 32 * s;
    // As wide as fits (at most 1100 units), in the creatives' shape, leaving room for a band of
    // text above and below.
    float cardW = std::min(w - 2 * margin, 1100 * s), cardH = cardW / cardAspect;
    // Height left after the margins and two text bands of 130 units; the floor of 1 keeps the
    // card's size positive in a very low window.
    float tallest = std::max(1.0f, h - 2 * margin - 2 * 130 * s);
    // Too tall a card is sized by height instead. At scale 1, a window 600 high leaves 276, so the
    // card is about 542 wide.
    if (cardH > tallest) cardH = tallest, cardW = cardH * cardAspect;
    Layout l;
    l.scale = s;
    l.screen = {0, 0, w, h};
    // At 1920 x 1080 and scale 1 the card is 1100 x 560, from (410, 260) to (1510, 820).
    l.card = {(w - cardW) / 2, (h - cardH) / 2, (w + cardW) / 2, (h + cardH) / 2};
    l.close = {w - margin - side, margin, w - margin, margin + side};
    // Starts no higher than the close button's bottom edge, so the labels stay clear of it.
    l.above = {l.card.x0, std::max(l.close.y1, l.card.y0 - 120 * s), l.card.x1, l.card.y0 - 12 * s};
    l.below = {l.card.x0, l.card.y1 + 12 * s, l.card.x1, std::min(h - margin, l.card.y1 + 190 * s)};
    // A standard 728 x 90 strip at the bottom centre, inside the 100 units the screens keep clear.
    float bannerW = std::min(w, 728 * s), bannerH = bannerW * 90 / 728;
    l.banner = {(w - bannerW) / 2, h - 5 * s - bannerH, (w + bannerW) / 2, h - 5 * s};
    return l;
}

// Paints back to front: dimmed screen, frame, card, labels, then the button on top. The banner is
// drawn only while no full-screen ad is up.
void AdOverlay::Draw(UiRenderer& ui, RenderAssets& assets) const {
    Layout l = LayoutFor(width_, height_);
    const float s = l.scale;
    const glm::vec4 white{1, 1, 1, 1}, soft{0.8f, 0.84f, 0.9f, 1};
    if (!up_) {
        if (SimulatedNetwork::State(AdFormat::Banner).showing) DrawBanner(ui, assets, l);
        return;
    }
    ui.Quad(l.screen, {0.02f, 0.03f, 0.06f, 0.88f});
    // A thin frame in the colour of our ads, then the creative; a flat card naming the format
    // when the picture is missing (reported once by the assets).
    const float frame = 4 * s;
    ui.Quad({l.card.x0 - frame, l.card.y0 - frame, l.card.x1 + frame, l.card.y1 + frame},
            {0.95f, 0.6f, 0.15f, 1});
    if (const GlTexture* picture = assets.UiTexture(PictureOf(format_))) {
        ui.Quad(l.card, white, picture);
    } else {
        ui.Quad(l.card, {0.16f, 0.2f, 0.3f, 1});
        ui.Text(l.card, Title(format_), 64 * s, white, UiRenderer::Align::Center);
    }

    const UiRect& a = l.above;
    ui.Text({a.x0, a.y0, a.x1, (a.y0 + a.y1) / 2}, "Advertisement", 40 * s, white, UiRenderer::Align::Center);
    if (!placement_.empty())
        ui.Text({a.x0, (a.y0 + a.y1) / 2, a.x1, a.y1}, placement_, 30 * s, soft, UiRenderer::Align::Center);
    const UiRect& b = l.below;
    float hintTop = b.y0;
    if (format_ == AdFormat::Rewarded) {
        double left = secondsLeft();
        // Rounded up, so 2.1 reads 3 and the note does not show 0 before the reward is earned.
        std::string note = left > 0 ? "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s"
                                    : "Reward earned: close to collect it";
        ui.Text({b.x0, b.y0, b.x1, b.y0 + 80 * s}, note, 44 * s, {1, 0.85f, 0.4f, 1},
                UiRenderer::Align::Center);
        // Moves the closing hint below the countdown line.
        hintTop += 80 * s;
    }
    ui.Text({b.x0, hintTop, b.x1, hintTop + 60 * s}, "Esc or B closes the ad", 30 * s, soft,
            UiRenderer::Align::Center);

    // The pressed colour needs the pointer still over the button, the same condition under which a
    // release closes the ad.
    glm::vec4 button = pressed_ && hovered_ ? glm::vec4(0.55f, 0.12f, 0.1f, 1)
                       : hovered_           ? glm::vec4(0.92f, 0.3f, 0.25f, 1)
                                            : glm::vec4(0.8f, 0.22f, 0.18f, 1);
    ui.Quad(l.close, button);
    ui.Text(l.close, "X", 56 * s, white, UiRenderer::Align::Center);
}

void AdOverlay::DrawBanner(UiRenderer& ui, RenderAssets& assets, const Layout& l) const {
    const UiRect& strip = l.banner;
    if (const GlTexture* picture = assets.UiTexture(bannerPicture)) {
        ui.Quad(strip, {1, 1, 1, 1}, picture);
        return;
    }
    const float s = l.scale;
    ui.Quad(strip, {0.93f, 0.94f, 0.96f, 1});
    ui.Quad({strip.x0, strip.y0, strip.x0 + 8 * s, strip.y1}, {0.95f, 0.6f, 0.15f, 1});
    // Equal insets keep the text centred on the strip and clear of the 8-unit bar at its left.
    ui.Text({strip.x0 + 24 * s, strip.y0, strip.x1 - 24 * s, strip.y1}, "Advertisement  -  banner", 36 * s,
            {0.2f, 0.22f, 0.28f, 1}, UiRenderer::Align::Center);
}
