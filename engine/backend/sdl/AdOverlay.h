#pragma once
// The simulated network's full-screen ad as a player sees it in the window: the format's test
// creative (assets/ads/, made by scripts/make_ad_creatives.py: a picture marked "TEST AD", as real
// networks' test modes show) on a dim screen over everything, "Advertisement" and the placement
// above it, and a close button at the top right. Without its picture the ad is a flat card naming
// the format. A rewarded ad counts down rewardSeconds of real time; closed after that it was watched to
// the end (the reward path), closed before it is an early close with no reward. While it is up the
// overlay takes the pointer, and Esc or a controller's B closes it as the button does.
//
// The network's banner shows the same way: its test creative in a 728 x 90 strip at the bottom.
//
// It only follows the network (SimulatedNetwork::IsShowing) and ends the show through it; it keeps
// no ad state of its own beyond the press on its button and when the show began.

#include <string>

#include "engine/backend/gl/UiRenderer.h"
#include "engine/scene/Vector.h"
#include "packages/mediation/AdInfo.h"

class RenderAssets;

class AdOverlay {
public:
    static constexpr double rewardSeconds = 5;

    // The full-screen creatives' shape (880 x 448 pictures); the card has it on any screen.
    static constexpr float cardAspect = 880.0f / 448.0f;
    static constexpr const char* bannerPicture = "ads/test_banner.png";
    static const char* PictureOf(AdFormat format);  // asset path of a full-screen format's creative

    struct Layout {
        UiRect screen, card, close;
        UiRect above, below;  // the bands over and under the card: labels, the reward countdown
        UiRect banner;        // where the network banner goes
        float scale;          // pixels per layout unit of a 1920 x 1080 screen
    };

    // Start of a frame's events: follows the network at real time `now` on a screen of pixels.
    // Returns whether an ad is up.
    bool Update(double now, int width, int height);
    bool up() const { return up_; }
    AdFormat format() const { return format_; }
    // Real seconds left before a rewarded ad counts as watched (0 for other formats, and once done).
    double secondsLeft() const;

    // The pointer while the overlay is up (drawable pixels): a press and release over the close
    // button close the ad. Everything else is swallowed.
    void Pointer(Vec2 at, bool down);
    // Esc, B, the close button: rewards a rewarded ad watched to the end, otherwise closes early.
    void Close();

    Layout LayoutFor(int width, int height) const;
    // The full-screen ad when one is up, otherwise the network banner while it shows; the pictures
    // come from the renderer's assets.
    void Draw(UiRenderer& ui, RenderAssets& assets) const;

private:
    void DrawBanner(UiRenderer& ui, RenderAssets& assets, const Layout& l) const;

    bool up_ = false;
    AdFormat format_ = AdFormat::Interstitial;
    int shows_ = 0;  // the network's show count of format_ when this show was seen
    std::string placement_;
    double shownAt_ = 0, now_ = 0;
    int width_ = 0, height_ = 0;
    bool pressed_ = false, hovered_ = false;
};
