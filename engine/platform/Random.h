#pragma once
// The game's random numbers: one Mersenne Twister, seeded from the system unless a test seeds it;
// every reset of the engine seeds a fresh one.

#include <cstdint>
#include <memory>

class ServiceOwner;

class Random {
public:
    // A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A number in [0, 1).
    static float Value();
    // Restarts the sequence from seed, for repeatable runs.
    static void Seed(uint32_t seed);
    static std::unique_ptr<ServiceOwner> MakeState();  // the generator the engine context holds
};
