#pragma once
// Trigger contacts. Each frame, in the contact phase (after Update and the timed routines), the
// physics places the moving colliders, finds collider pairs that began to overlap (at least one a
// trigger, at least one moving) and queues OnTriggerEnter for both; queued contacts (these and the
// runner's `touch`) are then delivered. A pair that stays overlapping enters once; it enters again
// after it separated, or after one of them was disabled or deactivated and came back.
//
// Broad phase: static colliders sit in a uniform grid of `kCellSize`-metre cells (x, z), so a frame
// costs what the moving colliders touch, not what the level holds.

#include <cstddef>
#include <memory>

class Collider;
class ServiceOwner;

class Physics {
public:
    static constexpr float kCellSize = 4;

    // `a` entered `b`: both objects' components get OnTriggerEnter with the other collider, this
    // frame, if both colliders are still enabled and active then.
    static void ReportTrigger(Collider& a, Collider& b);
    static void DeliverContacts();  // frame loop: finds new overlaps, then delivers
    // The broad phase the engine context holds; made before the scenes, so colliders leave it as
    // their objects go.
    static std::unique_ptr<ServiceOwner> MakeState();

    static bool Overlapping(const Collider& a, const Collider& b);  // oriented boxes, world space

    // Collider and Rigidbody hooks.
    static void Add(Collider* c);
    static void Remove(Collider* c);
    static void MovingChanged(Collider* c);  // a Rigidbody above it came or went
};
