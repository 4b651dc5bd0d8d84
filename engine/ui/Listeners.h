#pragma once
// Run-time handlers of a widget, each removable by the id Add returned. Invoke runs them on a copy,
// so a handler may add or remove handlers while it runs. A handler that throws is logged with the
// widget it belongs to and the others still run.

#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/HandlerFailure.h"
#include "engine/scene/Object.h"

template <class... Args>
class Listeners {
public:
    int Add(std::function<void(Args...)> handler, AddedAt addedAt) {
        handlers_.push_back({nextId_, std::move(handler), addedAt});
        return nextId_++;
    }
    void Remove(int id) {
        std::erase_if(handlers_, [id](auto& h) { return h.id == id; });
    }
    void Clear() { handlers_.clear(); }
    // `owner` is the widget the handlers belong to, named in the log when one throws.
    void Invoke(const Object& owner, Args... args) const {
        auto snapshot = handlers_;
        for (auto& h : snapshot) {
            try {
                h.call(args...);
            } catch (const std::exception& e) {
                HandlerFailure::Log(owner.GetTracker().get(), h.addedAt, e);
            }
        }
    }

private:
    struct Handler {
        int id;
        std::function<void(Args...)> call;
        AddedAt addedAt;
    };
    std::vector<Handler> handlers_;
    int nextId_ = 1;
};
