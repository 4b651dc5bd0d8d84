#include "engine/backend/web/WebInput.h"

#include "engine/input/Input.h"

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
    Input::SetPointer({-1, -1}, false);
    for (long id : fingers_) Input::SetTouch(id, {-1, -1}, false);
    fingers_.clear();
}

void WebInput::Route(Vec2 pixels, bool down) {
    if (capture_ && capture_(pixels, down)) return;
    Input::SetPointer(pixels, down);
}

void WebInput::Feed(bool toGame) {
    Held now;
    if (toGame) {
        now.horizontal = static_cast<float>((HeldKey("ArrowRight") || HeldKey("KeyD")) -
                                            (HeldKey("ArrowLeft") || HeldKey("KeyA")));
        now.vertical = static_cast<float>((HeldKey("ArrowUp") || HeldKey("KeyW")) -
                                          (HeldKey("ArrowDown") || HeldKey("KeyS")));
        now.jump = HeldKey("Space");
        now.sprint = HeldKey("ShiftLeft") || HeldKey("ShiftRight");
        now.pause = HeldKey("Escape");
    }
    // Only changes are fed, as on the desktop.
    if (now.horizontal != fed_.horizontal) Input::SetAxis("Horizontal", now.horizontal);
    if (now.vertical != fed_.vertical) Input::SetAxis("Vertical", now.vertical);
    if (now.jump != fed_.jump) Input::SetButton("Jump", now.jump);
    if (now.sprint != fed_.sprint) Input::SetButton("Sprint", now.sprint);
    if (now.pause != fed_.pause) Input::SetButton("Pause", now.pause);
    fed_ = now;
}
