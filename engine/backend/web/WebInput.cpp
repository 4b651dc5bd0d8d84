/*
 * Turns page events and sampled gamepads into input-layer calls along two paths. Key events only
 * edit a set of held codes, which Feed merges with the pads and compares with what it sent last.
 * Mouse and touch events are scaled to backing pixels and sent on at once, unless the capture
 * callback claims them. ReleaseAll empties the held state, and the key releases reach the input
 * layer at the next Feed.
 */
#include "engine/backend/web/WebInput.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/input/Input.h"

namespace {

constexpr float stickDeadZone = 0.2f;

// The browser's standard gamepad layout.
enum PadButton {
    padA = 0,
    padB = 1,
    padRightTrigger = 7,
    padStart = 9,
    padUp = 12,
    padDown,
    padLeft,
    padRight
};
enum PadAxis { padLeftX = 0, padLeftY = 1 };

float Stick(double value) {
    float v = static_cast<float>(value);
    // Comparisons with NaN are false, so the negated test catches it where `abs(v) <
    // stickDeadZone` would let it through.
    if (!(std::abs(v) >= stickDeadZone)) return 0;  // NaN too
    // Rescaled so the output climbs from 0 at the dead zone's edge instead of jumping to 0.2: 0.6
    // gives (0.6 - 0.2) / 0.8 = 0.5.
    return std::clamp((v - std::copysign(stickDeadZone, v)) / (1 - stickDeadZone), -1.0f, 1.0f);
}

float Stronger(float a, float b) {
    return std::abs(a) >= std::abs(b) ? a : b;
}

}  // namespace

void WebInput::Key(const std::string& code, bool down) {
    if (down)
        keys_.insert(code);
    else
        keys_.erase(code);
}

void WebInput::Mouse(Vec2 css, bool down, float pixelsPerCss) {
    mouseDown_ = down;
    Route({css.x * pixelsPerCss, css.y * pixelsPerCss}, down);
}

void WebInput::MouseMove(Vec2 css, float pixelsPerCss) {
    Route({css.x * pixelsPerCss, css.y * pixelsPerCss}, mouseDown_);
}

void WebInput::Touch(long id, Vec2 css, bool down, float pixelsPerCss) {
    const Vec2 pixels{css.x * pixelsPerCss, css.y * pixelsPerCss};
    // -1 means no finger drives the pointer, so the next finger event takes it. Decided before
    // fingerId_ changes, so the driving finger's own lift still counts as the driver's below.
    const bool drivesPointer = fingerId_ == -1 || id == fingerId_;  // the first finger
    if (drivesPointer) fingerId_ = down ? id : -1;
    if (capture_ && capture_(pixels, down)) return;
    // Every finger holds the on-screen control under it.
    Input::SetTouch(id, pixels, down);
    if (down)
        fingers_.insert(id);
    else
        fingers_.erase(id);
    if (drivesPointer) Input::SetPointer(pixels, down);
}

void WebInput::ReleaseAll() {
    keys_.clear();
    mouseDown_ = false;
    fingerId_ = -1;
    ReleaseGamePointer();
}

void WebInput::SetPointerCapture(std::function<bool(Vec2, bool)> capture) {
    capture_ = std::move(capture);
}

void WebInput::ReleaseGamePointer() {
    // fingerId_ and mouseDown_ are left alone here, so a press still going on reaches the game
    // again with its next event, unless captured.
    Input::SetPointer({-1, -1}, false);
    for (long id : fingers_) Input::SetTouch(id, {-1, -1}, false);
    fingers_.clear();
}

void WebInput::Route(Vec2 pixels, bool down) {
    if (capture_ && capture_(pixels, down)) return;
    Input::SetPointer(pixels, down);
}

void WebInput::AddPads(Held& held) {
    // The browser hands out the pads' state only when asked, once a frame.
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    for (int i = 0, n = emscripten_get_num_gamepads(); i < n; ++i) {
        EmscriptenGamepadEvent pad;
        if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected) continue;
        // Another layout's buttons mean something else on every pad: only the standard one is read.
        if (std::string_view(pad.mapping) != "standard") continue;
        // A pad may report fewer buttons or axes than the layout names; the absent ones read as
        // released or centred.
        auto button = [&](int b) { return b < pad.numButtons && pad.digitalButton[b]; };
        auto axis = [&](int a) { return a < pad.numAxes ? Stick(pad.axis[a]) : 0.0f; };
        float padX = static_cast<float>(button(padRight) - button(padLeft));
        float padY = static_cast<float>(button(padUp) - button(padDown));
        // The stick's y grows downwards; forward is up.
        held.horizontal = Stronger(held.horizontal, Stronger(padX, axis(padLeftX)));
        held.vertical = Stronger(held.vertical, Stronger(padY, -axis(padLeftY)));
        held.jump = held.jump || button(padA);
        held.sprint = held.sprint || button(padB) ||
                      (padRightTrigger < pad.numButtons && pad.analogButton[padRightTrigger] > 0.5);
        held.pause = held.pause || button(padStart);
    }
}

void WebInput::Feed(bool toGame) {
    // Starts with nothing held, so Feed(false) differs from fed_ wherever something was held and
    // sends those releases.
    Held now;
    if (toGame) {
        // Each side counts once however many of its keys are held: ArrowRight and KeyD against
        // KeyA give 1 - 1 = 0.
        now.horizontal = static_cast<float>((HeldKey("ArrowRight") || HeldKey("KeyD")) -
                                            (HeldKey("ArrowLeft") || HeldKey("KeyA")));
        now.vertical = static_cast<float>((HeldKey("ArrowUp") || HeldKey("KeyW")) -
                                          (HeldKey("ArrowDown") || HeldKey("KeyS")));
        now.jump = HeldKey("Space");
        now.sprint = HeldKey("ShiftLeft") || HeldKey("ShiftRight");
        now.pause = HeldKey("Escape");
        AddPads(now);
    }
    // Only changes are fed, as on the desktop.
    if (now.horizontal != fed_.horizontal) Input::SetAxis("Horizontal", now.horizontal);
    if (now.vertical != fed_.vertical) Input::SetAxis("Vertical", now.vertical);
    if (now.jump != fed_.jump) Input::SetButton("Jump", now.jump);
    if (now.sprint != fed_.sprint) Input::SetButton("Sprint", now.sprint);
    if (now.pause != fed_.pause) Input::SetButton("Pause", now.pause);
    // Stored even when toGame is false, so keys still held are sent again once the game gets input
    // back.
    fed_ = now;
}
