/*
 * Checks the bounds of Range and Value and that a seed fixes the sequence Range gives.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "engine/platform/Random.h"

TEST(RandomTest, RangeStaysInItsHalfOpenInterval) {
    Random::Seed(42);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        int n = Random::Range(2, 5);
        ASSERT_GE(n, 2);
        ASSERT_LT(n, 5);
        seen.insert(n);
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
    // With no room between the bounds, equal or reversed, the first one comes back.
    EXPECT_EQ(Random::Range(3, 3), 3);
    EXPECT_EQ(Random::Range(5, 1), 5);
    // This span is 2^32 - 1, more than a 32-bit int holds, so the width cannot be computed as a
    // plain int.
    for (int i = 0; i < 100; ++i) ASSERT_NE(Random::Range(INT_MIN, INT_MAX), INT_MAX);
    for (int i = 0; i < 10000; ++i) {
        float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
    }
}

TEST(RandomTest, SeedRepeatsTheSequence) {
    Random::Seed(7);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(Random::Range(0, 1000));
    Random::Seed(7);
    std::vector<int> second;
    for (int i = 0; i < 20; ++i) second.push_back(Random::Range(0, 1000));
    EXPECT_EQ(first, second);
}
