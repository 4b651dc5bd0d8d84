/*
 * Hashes a buffer with one OpenSSL call and spells the digest as hex; the text overload only views
 * its characters as bytes and forwards them.
 */
#include "engine/io/Sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

std::string Sha256::HexDigest(std::string_view bytes) {
    return HexDigest(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::string Sha256::HexDigest(std::span<const uint8_t> bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 digest failed");
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // The high four bits come first, so the byte 0x3a becomes "3a".
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 0x0f];
    }
    return text;
}
