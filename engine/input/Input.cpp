#include "engine/input/Input.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/base/ServiceSlot.h"

namespace {

// A digital input fed by events. Transitions that arrive between two frames are queued and applied
// one per frame, so a quick tap is seen as one frame down; more than two pending transitions
// cancel in pairs (what is left is the same press or release).
struct Digital {
    bool fed = false;          // the device's latest state
    std::uint8_t pending = 0;  // transitions not yet applied
    bool device = false;       // device state this frame
    bool virtualHeld = false;  // held by an on-screen control this frame
    bool previous = false;     // combined state last frame

    void Feed(bool down) {
        if (down == fed) return;
        fed = down;
        if (++pending > 2) pending -= 2;
    }
    void Step() {
        previous = held();
        virtualHeld = false;
        if (pending > 0) {
            device = !device;
            --pending;
        }
    }
    bool held() const { return device || virtualHeld; }
    bool wentDown() const { return held() && !previous; }
    bool wentUp() const { return !held() && previous; }
};

struct Axis {
    float fed = 0;
    float pushed = 0;  // on-screen contributions this frame
};

// A finger as the device last told of it; `seen` once a frame has shown it.
struct Finger {
    long id;
    Vec2 at;
    bool down;
    bool seen;
};

struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct InputState {
    std::unordered_map<std::string, Digital, NameHash, std::equal_to<>> buttons;
    std::unordered_map<std::string, Axis, NameHash, std::equal_to<>> axes;
    Digital pointer;
    Vec2 pointerPosition;
    bool pointerSeen = false;
    std::vector<Finger> fingers;
    std::vector<Vec2> touches;  // this frame's

    template <class Map>
    static auto& Slot(Map& map, std::string_view name) {
        auto it = map.find(name);
        if (it == map.end()) it = map.emplace(std::string(name), typename Map::mapped_type{}).first;
        return it->second;
    }
    const Digital* FindButton(std::string_view name) const {
        auto it = buttons.find(name);
        return it == buttons.end() ? nullptr : &it->second;
    }
};
InputState& InputSlot() {
    return ServiceSlot<InputState>::Get();
}

}  // namespace

bool Input::GetButton(std::string_view name) {
    const Digital* b = InputSlot().FindButton(name);
    return b && b->held();
}

bool Input::GetButtonDown(std::string_view name) {
    const Digital* b = InputSlot().FindButton(name);
    return b && b->wentDown();
}

bool Input::GetButtonUp(std::string_view name) {
    const Digital* b = InputSlot().FindButton(name);
    return b && b->wentUp();
}

float Input::GetAxis(std::string_view name) {
    auto it = InputSlot().axes.find(name);
    if (it == InputSlot().axes.end()) return 0;
    return std::clamp(it->second.fed + it->second.pushed, -1.0f, 1.0f);
}

void Input::SetButton(std::string_view name, bool down) {
    InputState::Slot(InputSlot().buttons, name).Feed(down);
}

void Input::SetAxis(std::string_view name, float value) {
    if (!(value == value)) value = 0;  // NaN from a broken device reads as centred
    InputState::Slot(InputSlot().axes, name).fed = std::clamp(value, -1.0f, 1.0f);
}

void Input::SetPointer(Vec2 pixels, bool pressed) {
    InputSlot().pointerPosition = pixels;
    InputSlot().pointerSeen = true;
    InputSlot().pointer.Feed(pressed);
}

void Input::SetTouch(long id, Vec2 pixels, bool down) {
    auto& fingers = InputSlot().fingers;
    auto it =
        std::find_if(fingers.begin(), fingers.end(), [id](const Finger& f) { return f.id == id && f.down; });
    if (it != fingers.end()) {
        it->at = pixels;
        it->down = down;
    } else if (down) {
        fingers.push_back({id, pixels, true, false});
    }
}

void Input::HoldThisFrame(std::string_view name) {
    InputState::Slot(InputSlot().buttons, name).virtualHeld = true;
}

void Input::PushAxisThisFrame(std::string_view name, float value) {
    if (!(value == value)) return;
    InputState::Slot(InputSlot().axes, name).pushed += value;
}

bool Input::HasPointer() {
    return InputSlot().pointerSeen;
}

Vec2 Input::PointerPosition() {
    return InputSlot().pointerPosition;
}
bool Input::PointerHeld() {
    return InputSlot().pointer.held();
}
bool Input::PointerWentDown() {
    return InputSlot().pointer.wentDown();
}
bool Input::PointerWentUp() {
    return InputSlot().pointer.wentUp();
}
const std::vector<Vec2>& Input::Touches() {
    return InputSlot().touches;
}

void Input::NewFrame() {
    for (auto& [name, button] : InputSlot().buttons) button.Step();
    for (auto& [name, axis] : InputSlot().axes) axis.pushed = 0;
    InputSlot().pointer.Step();
    // A lifted finger goes once a frame has seen it; the rest are this frame's.
    std::erase_if(InputSlot().fingers, [](const Finger& f) { return !f.down && f.seen; });
    InputSlot().touches.clear();
    for (Finger& f : InputSlot().fingers) {
        f.seen = true;
        InputSlot().touches.push_back(f.at);
    }
}

std::unique_ptr<ServiceOwner> Input::MakeState() {
    return ServiceSlot<InputState>::Make();
}

void Input::Reset() {
    InputSlot() = InputState{};
}
