/*
 * Runs handlers while letting them edit the list they are called from. While raising_ is above
 * zero, entries_ keeps its size: removals only mark entries, and additions wait in added_. When
 * the outermost raise ends, Settle erases the marked entries, then appends the waiting ones.
 */
#include "engine/scene/Event.h"

#include <algorithm>
#include <exception>
#include <iterator>

#include "engine/scene/HandlerFailure.h"

void Event::Raise() const {
    if (entries_.empty()) return;
    struct Depth {
        const Event& e;
        explicit Depth(const Event& event) : e(event) { ++e.raising_; }
        ~Depth() {
            if (--e.raising_ == 0) e.Settle();
        }
    } depth(*this);
    // Handlers added meanwhile go to added_, so entries_ neither grows nor moves under this loop.
    for (size_t i = 0, n = entries_.size(); i < n; ++i) {
        const Entry& e = entries_[i];
        if (e.removed || (e.tracker && !e.tracker->target)) continue;  // removed, or its component is gone
        try {
            e.call();
        } catch (const std::exception& failure) {
            HandlerFailure::Log(e.tracker.get(), e.addedAt, failure);
        }
    }
}

void Event::RemoveMatching(const HandlerKey& key) {
    for (Entry& e : entries_)
        if (!e.removed && e.key == key) {
            // Erasing during a raise would shift the entries under Raise's index and could destroy
            // the handler now running.
            if (raising_) {
                e.removed = true;
                ++removed_;
            } else {
                entries_.erase(entries_.begin() + (&e - entries_.data()));
            }
            return;
        }
    // Reached only when no live entry matches, so the older of two equal handlers goes first.
    for (auto it = added_.begin(); it != added_.end(); ++it)
        if (it->key == key) {
            added_.erase(it);
            return;
        }
}

void Event::Clear() {
    added_.clear();
    if (!raising_) {
        entries_.clear();
        removed_ = 0;
        return;
    }
    for (Entry& e : entries_)
        if (!e.removed) {
            e.removed = true;
            // Keeps Count() right: 3 entries, all marked, give 3 - 3 + 0 = 0.
            ++removed_;
        }
}

void Event::Settle() const {
    if (removed_) {
        std::erase_if(entries_, [](const Entry& e) { return e.removed; });
        removed_ = 0;
    }
    if (!added_.empty()) {
        entries_.insert(entries_.end(), std::make_move_iterator(added_.begin()),
                        std::make_move_iterator(added_.end()));
        added_.clear();
    }
}
