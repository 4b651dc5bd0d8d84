#include "engine/platform/Random.h"

#include <random>

#include "engine/base/ServiceSlot.h"

namespace {
struct RandomState {
    std::mt19937 engine{std::random_device{}()};
};
std::mt19937& Generator() {
    return ServiceSlot<RandomState>::Get().engine;
}
}  // namespace

std::unique_ptr<ServiceOwner> Random::MakeState() {
    return ServiceSlot<RandomState>::Make();
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // 64-bit bounds: the width of [INT_MIN, INT_MAX) does not fit an int.
    std::uniform_int_distribution<int64_t> pick(minInclusive, static_cast<int64_t>(maxExclusive) - 1);
    return static_cast<int>(pick(Generator()));
}

float Random::Value() {
    // 24 random bits scaled by 2^-24 can never round up to 1.0, unlike a float distribution.
    return static_cast<float>(Generator()() >> 8) * (1.0f / 16777216.0f);
}

void Random::Seed(uint32_t seed) {
    Generator().seed(seed);
}
