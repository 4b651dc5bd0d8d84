#pragma once
// Run-time handlers of a widget, each removable by the id Add returned. Invoke runs them on a copy,
// so a handler may add or remove handlers while it runs.

#include <functional>
#include <utility>
#include <vector>

template <class... Args>
class Listeners {
public:
    int Add(std::function<void(Args...)> handler) {
        handlers_.emplace_back(nextId_, std::move(handler));
        return nextId_++;
    }
    void Remove(int id) {
        std::erase_if(handlers_, [id](auto& h) { return h.first == id; });
    }
    void Clear() { handlers_.clear(); }
    void Invoke(Args... args) const {
        auto snapshot = handlers_;
        for (auto& [id, handler] : snapshot) handler(args...);
    }

private:
    std::vector<std::pair<int, std::function<void(Args...)>>> handlers_;
    int nextId_ = 1;
};
