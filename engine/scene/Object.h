#pragma once
// Base of everything a Handle can point at: game objects and components.

#include <cstdint>
#include <memory>

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t InstanceId() const { return id_; }                       // unique for the run, never reused
    bool IsDestroyed() const { return tracker_->target == nullptr; }  // destroyed or being destroyed

    // The shared cell a handle watches; it is cleared the moment the object is destroyed.
    struct Tracker {
        Object* target;
    };
    const std::shared_ptr<Tracker>& GetTracker() const { return tracker_; }

protected:
    void MarkDestroyed() { tracker_->target = nullptr; }  // handles answer null from now on

private:
    uint64_t id_;
    std::shared_ptr<Tracker> tracker_;
};
