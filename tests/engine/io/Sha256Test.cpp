#include <gtest/gtest.h>

#include "engine/io/Sha256.h"

TEST(Sha256Test, KnownVectors) {
    EXPECT_EQ(Sha256::HexDigest(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256::HexDigest("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    std::vector<uint8_t> bytes{'a', 'b', 'c'};
    EXPECT_EQ(Sha256::HexDigest(std::span<const uint8_t>(bytes)), Sha256::HexDigest("abc"));
    // Bytes past a NUL count too.
    EXPECT_NE(Sha256::HexDigest(std::string_view("a\0b", 3)), Sha256::HexDigest("a"));
}
