// What the page's automated test asks the running game (Module.ccall): where an element is on the
// canvas, which scene is up, and how the autopilot would ride, so the test can press the on-screen
// controls by touch as a player would.

#include <emscripten.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Autopilot.h"
#include "app/ScriptRunner.h"
#include "core/SaveData.h"
#include "engine/backend/web/WebBackend.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UILayout.h"
#include "packages/mediation/SimulatedNetwork.h"

namespace {

std::string reply;  // the last answer; the page copies it out before the next call
std::unique_ptr<Autopilot> advisor;
float steer = 0;
bool jump = false;
long advices = 0;  // frames the autopilot rode

const char* Reply(const nlohmann::json& answer) {
    reply = answer.dump();
    return reply.c_str();
}

}  // namespace

extern "C" {

// {"rect":[x,y,w,h]} in canvas pixels, or {} when the path names nothing on the screen.
EMSCRIPTEN_KEEPALIVE const char* gallop_rect(const char* path) {
    try {
        if (const UIElement* e = UILayout::Find(ScriptRunner::FindByPath(path)))
            return Reply({{"rect", {e->rect.x, e->rect.y, e->rect.width, e->rect.height}}});
    } catch (const std::exception&) {
    }
    return Reply(nlohmann::json::object());
}

EMSCRIPTEN_KEEPALIVE const char* gallop_scene() {
    return Reply({{"scene", SceneManager::GetActiveSceneName()}, {"ad", SimulatedNetwork::IsShowing()}});
}

// The median time of the last `frames` frames, in ms (0 before any).
EMSCRIPTEN_KEEPALIVE double gallop_frame_median(int frames) {
    const auto& all = WebBackend::FrameMilliseconds();
    const size_t n = std::min(all.size(), static_cast<size_t>(std::max(frames, 1)));
    if (n == 0) return 0;
    std::vector<double> last(all.end() - static_cast<long>(n), all.end());
    std::nth_element(last.begin(), last.begin() + static_cast<long>(n / 2), last.end());
    return last[n / 2];
}

// The ride of level `index` (0 first) at once, for the bench: as the level selection would load it.
EMSCRIPTEN_KEEPALIVE void gallop_ride(int index) {
    if (SaveData::Instance) SaveData::Instance->LastSelectedLevel = index;
    SceneManager::LoadScene("GamePlay");
}

// The draw calls of the latest frame.
EMSCRIPTEN_KEEPALIVE int gallop_draw_calls() {
    return WebBackend::DrawCalls();
}

// What the game reads from its devices this frame: the axes and the held buttons.
EMSCRIPTEN_KEEPALIVE const char* gallop_input() {
    return Reply({{"horizontal", Input::GetAxis("Horizontal")},
                  {"vertical", Input::GetAxis("Vertical")},
                  {"jump", Input::GetButton("Jump")},
                  {"sprint", Input::GetButton("Sprint")},
                  {"pause", Input::GetButton("Pause")},
                  {"touches", Input::Touches().size()}});
}

// How the autopilot would ride this frame; it starts watching the ride at the first call.
EMSCRIPTEN_KEEPALIVE const char* gallop_advice() {
    if (!advisor) {
        advisor = std::make_unique<Autopilot>(std::cout);
        advisor->advise = [](float s, bool j) {
            steer = s;
            jump = jump || j;  // held until the page has read it
            ++advices;
        };
        advisor->Attach();
    }
    const char* answer = Reply({{"steer", steer},
                                {"jump", jump},
                                {"frames", advices},
                                {"throttle", Input::GetAxis("Vertical")},
                                {"pointerHeld", Input::PointerHeld()}});
    jump = false;
    return answer;
}
}
