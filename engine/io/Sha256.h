#pragma once
// SHA-256 digests as lower-case hex text.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class Sha256 {
public:
    // The digest of the bytes of text: 64 lower-case hex digits.
    static std::string HexDigest(std::string_view bytes);
    // The digest of raw bytes: 64 lower-case hex digits.
    static std::string HexDigest(std::span<const uint8_t> bytes);

    // The implementation HexDigest uses on every platform (the desktop tests hold it to OpenSSL's).
    static std::string PortableHexDigest(std::span<const uint8_t> bytes);
};
