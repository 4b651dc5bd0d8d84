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

    uint64_t InstanceId() const { return id_; }      // unique for the run, never reused
    bool IsDestroyed() const { return destroyed_; }  // destroyed or being destroyed

    // The shared cell a handle watches; it is cleared the moment the object is destroyed.
    struct Tracker {
        Object* target;
    };
    const std::shared_ptr<Tracker>& GetTracker() const { return tracker_; }

protected:
    void MarkDestroyed() {  // handles answer null from now on
        destroyed_ = true;
        tracker_->target = nullptr;
    }

private:
    uint64_t id_;
    std::shared_ptr<Tracker> tracker_;
    bool destroyed_ = false;  // kept beside the object, so the frame loop reads it without a pointer chase
};
