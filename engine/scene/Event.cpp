#include "engine/scene/Event.h"

void Event::Raise() const {
    if (entries_.empty()) return;
    std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) {
        if (e.tracker && !e.tracker->target) continue;  // its component is gone
        e.call();
    }
}
