/*
 * Turns SDL events and device state into calls on Input, by two paths. Pointer events go through
 * Handle as they arrive: it tracks position and press, and Route offers them to the capture before
 * the game. Keys and controller buttons are instead polled once per Feed, merged into one Held
 * value and compared with the last one fed. The controller list, kept current by OpenControllers
 * and by Handle's device events, is what Feed polls, so a frame's events should be handled before
 * it.
 */
#include "engine/backend/sdl/SdlInput.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"

namespace {

constexpr float stickDeadZone = 0.2f;

// The range beyond the dead zone is stretched back to 0..1, so output starts from 0 at its edge
// instead of jumping to 0.2: a reading of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5. The clamp catches
// -32768, which divides to slightly below -1.
float Stick(SDL_GameController* c, SDL_GameControllerAxis axis) {
    float v = static_cast<float>(SDL_GameControllerGetAxis(c, axis)) / 32767.0f;
    if (std::abs(v) < stickDeadZone) return 0;
    return std::clamp((v - std::copysign(stickDeadZone, v)) / (1 - stickDeadZone), -1.0f, 1.0f);
}

// The sign survives, and a tie keeps a: a held key at 1 beats a stick at -1.
float Stronger(float a, float b) {
    return std::abs(a) >= std::abs(b) ? a : b;
}

}  // namespace

void SdlInput::OpenControllers() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i))
            if (auto* c = SDL_GameControllerOpen(i))
                if (std::find(controllers_.begin(), controllers_.end(), c) == controllers_.end())
                    controllers_.push_back(c);
}

SdlInput::~SdlInput() {
    for (auto* c : controllers_) SDL_GameControllerClose(c);
}

void SdlInput::Handle(const SDL_Event& e, float pixelsPerPoint, int drawableWidth, int drawableHeight) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index, as opening needs; in the removal event it is an
            // instance id, hence the different lookup there.
            if (auto* c = SDL_GameControllerOpen(e.cdevice.which)) {
                if (std::find(controllers_.begin(), controllers_.end(), c) == controllers_.end())
                    controllers_.push_back(c);
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            std::erase_if(controllers_, [&](SDL_GameController* c) {
                bool gone = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == e.cdevice.which;
                if (gone) SDL_GameControllerClose(c);
                return gone;
            });
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // the finger events say it better
            pointerX_ = static_cast<float>(e.motion.x) * pixelsPerPoint;
            pointerY_ = static_cast<float>(e.motion.y) * pixelsPerPoint;
            // Motion carries the tracked button state, so a drag stays a press.
            Route(mouseDown_);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
            pointerX_ = static_cast<float>(e.button.x) * pixelsPerPoint;
            pointerY_ = static_cast<float>(e.button.y) * pixelsPerPoint;
            Route(mouseDown_);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // -1 means no finger is tracked; lifting the tracked one frees the pointer for
            // another.
            if (fingerId_ != -1 && e.tfinger.fingerId != fingerId_) break;  // one finger drives the pointer
            if (e.type == SDL_FINGERDOWN) fingerId_ = static_cast<long>(e.tfinger.fingerId);
            bool down = e.type != SDL_FINGERUP;
            if (!down) fingerId_ = -1;
            // Finger positions are fractions of the window.
            pointerX_ = e.tfinger.x * static_cast<float>(drawableWidth);
            pointerY_ = e.tfinger.y * static_cast<float>(drawableHeight);
            Route(down);
            break;
        }
        default:
            break;
    }
}

void SdlInput::SetPointerCapture(std::function<bool(Vec2, bool)> capture) {
    capture_ = std::move(capture);
}

void SdlInput::ReleaseGamePointer() {
    // Goes straight to Input, past the capture, which would otherwise swallow the release.
    Input::SetPointer({-1, -1}, false);
}

void SdlInput::Route(bool down) {
    if (capture_ && capture_({pointerX_, pointerY_}, down)) return;
    Input::SetPointer({pointerX_, pointerY_}, down);
}

void SdlInput::Feed(bool toGame) {
    const Uint8* key = SDL_GetKeyboardState(nullptr);
    // Either key of a pair counts once, and opposite directions cancel to 0.
    float horizontal = static_cast<float>((key[SDL_SCANCODE_RIGHT] || key[SDL_SCANCODE_D]) -
                                          (key[SDL_SCANCODE_LEFT] || key[SDL_SCANCODE_A]));
    float vertical = static_cast<float>((key[SDL_SCANCODE_UP] || key[SDL_SCANCODE_W]) -
                                        (key[SDL_SCANCODE_DOWN] || key[SDL_SCANCODE_S]));
    bool jump = key[SDL_SCANCODE_SPACE];
    bool sprint = key[SDL_SCANCODE_LSHIFT] || key[SDL_SCANCODE_RSHIFT];
    bool pause = key[SDL_SCANCODE_ESCAPE];

    for (auto* c : controllers_) {
        auto button = [c](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(c, b) != 0; };
        float padX = static_cast<float>(button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) -
                                        button(SDL_CONTROLLER_BUTTON_DPAD_LEFT));
        float padY = static_cast<float>(button(SDL_CONTROLLER_BUTTON_DPAD_UP) -
                                        button(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
        // The stick's y grows downwards; forward is up.
        horizontal = Stronger(horizontal, Stronger(padX, Stick(c, SDL_CONTROLLER_AXIS_LEFTX)));
        vertical = Stronger(vertical, Stronger(padY, -Stick(c, SDL_CONTROLLER_AXIS_LEFTY)));
        jump = jump || button(SDL_CONTROLLER_BUTTON_A);
        sprint =
            sprint || button(SDL_CONTROLLER_BUTTON_B) || Stick(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 0.5f;
        pause = pause || button(SDL_CONTROLLER_BUTTON_START);
    }
    if (!toGame) {
        // Axes are not latched: a direction still held counts again as soon as the game is fed.
        latched_ = {0, 0, jump, sprint, pause};
        horizontal = vertical = 0;
        jump = sprint = pause = false;
    } else {
        // A latch lasts while its button stays held. Esc held across the switch gives latched
        // pause true and feeds false; letting go clears the latch, and the next press is heard.
        latched_.jump = latched_.jump && jump;
        latched_.sprint = latched_.sprint && sprint;
        latched_.pause = latched_.pause && pause;
        jump = jump && !latched_.jump;
        sprint = sprint && !latched_.sprint;
        pause = pause && !latched_.pause;
    }
    // Only changes are fed, so what the runner's `key` commands set lasts until a device changes it.
    Held now{horizontal, vertical, jump, sprint, pause};
    if (now.horizontal != fed_.horizontal) Input::SetAxis("Horizontal", horizontal);
    if (now.vertical != fed_.vertical) Input::SetAxis("Vertical", vertical);
    if (now.jump != fed_.jump) Input::SetButton("Jump", jump);
    if (now.sprint != fed_.sprint) Input::SetButton("Sprint", sprint);
    if (now.pause != fed_.pause) Input::SetButton("Pause", pause);
    fed_ = now;
}
