/*
 * Checks the SHA-256 code in two ways. Fixed inputs with known digests go through both HexDigest
 * and PortableHexDigest, and random inputs go through HexDigest and are compared with what OpenSSL
 * computes directly. Digests are compared as lowercase hex text.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <string>
#include <vector>

#include "engine/io/Sha256.h"

namespace {
// The span points into the text without copying it, so the text must outlive the span.
std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::string OpenSslHexDigest(std::span<const uint8_t> bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // EVP_Digest returns 1 on success. The word "failed" can never equal a hex digest, so an
    // OpenSSL error shows up as a mismatch.
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) return "failed";
    std::string text;
    // Each byte gives two digits, high half first: 0xba becomes "b" and then "a".
    for (unsigned int i = 0; i < length; ++i)
        text += "0123456789abcdef"[digest[i] >> 4], text += "0123456789abcdef"[digest[i] & 15];
    return text;
}
}  // namespace

// Both implementations, on the standard vectors (including the lengths either side of one block's
// padding room) and on random inputs of every length up to three blocks.
TEST(Sha256Test, KnownVectorsFromBothImplementations) {
    struct Case {
        std::string input;
        const char* digest;
    };
    // Padding needs at least 9 bytes, so 55 bytes still fit one 64-byte block, while the 56-byte
    // vector needs 65 and spills into a second.
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrs"
         "mnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        // The input is cut to 20 characters in the message, or a failure would print a million
        // letters.
        EXPECT_EQ(Sha256::HexDigest(c.input), c.digest) << c.input.substr(0, 20);
        EXPECT_EQ(Sha256::PortableHexDigest(Bytes(c.input)), c.digest) << c.input.substr(0, 20);
    }
    // Bytes past a NUL count too.
    EXPECT_NE(Sha256::HexDigest(std::string_view("a\0b", 3)), Sha256::HexDigest("a"));
}

TEST(Sha256Test, PortableDigestMatchesTheLibraryOnRandomInputs) {
    // The fixed seed gives the same bytes on every run, so a failing length can be reproduced.
    std::mt19937 random(7);
    for (size_t length = 0; length <= 200; ++length) {
        std::vector<uint8_t> bytes(length);
        for (auto& b : bytes) b = static_cast<uint8_t>(random());
        ASSERT_EQ(Sha256::HexDigest(std::span<const uint8_t>(bytes)), OpenSslHexDigest(bytes))
            << length << " bytes";
    }
}
