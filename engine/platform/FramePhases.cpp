/*
 * Keeps plain function pointers in one list sorted by stage, which Add fills and Run walks from
 * front to back.
 */
#include "engine/platform/FramePhases.h"

#include <algorithm>
#include <vector>

namespace {

struct Phase {
    FramePhases::Stage stage;
    void (*run)();
};

// Filled at static initialisation, in any order; the stage keeps the frame order.
std::vector<Phase>& Phases() {
    static std::vector<Phase> phases;
    return phases;
}

}  // namespace

bool FramePhases::Add(Stage stage, void (*phase)()) {
    auto& phases = Phases();
    // Compares the function alone: adding it again under another stage leaves it in its first one.
    if (std::any_of(phases.begin(), phases.end(), [&](const Phase& p) { return p.run == phase; }))
        return true;
    // Finds the place after equal stages: with Network and Output listed, Sdk goes to index 1.
    auto at = std::upper_bound(phases.begin(), phases.end(), stage,
                               [](Stage s, const Phase& p) { return s < p.stage; });
    phases.insert(at, Phase{stage, phase});
    return true;
}

void FramePhases::Run() {
    for (const Phase& p : Phases()) p.run();
}
