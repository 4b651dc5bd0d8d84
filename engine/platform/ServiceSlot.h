#pragma once
// Where an engine module finds the running instance of its own state. The engine context
// (engine/EngineContext.h) owns every such instance and installs it here for as long as it lives,
// so a module reaches its state without knowing the context, and includes keep pointing down.

#include <memory>
#include <optional>
#include <stdexcept>

// A service as the context holds it when it may not see the type: a package's state.
class ServiceOwner {
public:
    virtual ~ServiceOwner() = default;
};

template <class T>
class ServiceSlot {
public:
    // The installed instance; an engine built without its context is a programming error.
    static T& Get() {
        if (!current_) throw std::logic_error("engine service used with no engine context");
        return *current_;
    }
    static bool Installed() { return current_ != nullptr; }

    // Installs `service` for its lifetime: the member type the context holds its services in.
    // The service stays installed while its destructor runs: tearing down may still reach it.
    class Owner : public ServiceOwner {
    public:
        Owner() { current_ = &service_.emplace(); }
        ~Owner() override {
            service_.reset();
            current_ = nullptr;
        }
        Owner(const Owner&) = delete;
        Owner& operator=(const Owner&) = delete;
        T& operator*() { return *service_; }

    private:
        std::optional<T> service_;
    };

    // A fresh instance, installed, for the context to hold (EngineContext::AddService).
    static std::unique_ptr<ServiceOwner> Make() { return std::make_unique<Owner>(); }

private:
    static inline T* current_ = nullptr;
};
