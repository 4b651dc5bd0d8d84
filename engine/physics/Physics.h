#pragma once
// Trigger contacts. Queued when they happen, delivered once a frame after the timed routines.

#include <cstddef>

class Collider;

class Physics {
public:
    // `a` entered `b`: both objects' components get OnTriggerEnter with the other collider, this
    // frame, if both colliders are still enabled and active then.
    static void ReportTrigger(Collider& a, Collider& b);
    static void DeliverContacts();  // frame loop
    static void Clear();
};
