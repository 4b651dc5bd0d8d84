#include "engine/io/Json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

std::string JsonPath::ToString() const {
    if (!parent) return {};
    std::string text = parent->ToString();
    // Appends only: g++ 12 at -O3 warns falsely on "[" + std::string.
    if (key.empty()) {
        text.append(1, '[').append(std::to_string(index)).append(1, ']');
    } else {
        if (!text.empty()) text.append(1, '.');
        text.append(key);
    }
    return text;
}

void JsonPath::Fail(std::string_view what) const {
    std::string message = ToString();
    if (!message.empty()) message.append(": ");
    message.append(what);
    throw JsonError(message);
}

double JsonScalar::ShortestFloat(float value) {
    if (!std::isfinite(value)) return value;
    // The fewest significant digits that read back as the same float: printf rounds correctly, so
    // the first precision that survives the round trip is the shortest text, and the closest of
    // that length. (Not std::to_chars: the browser build's library has no floating-point form.)
    char text[32];
    int digits = 1;
    for (; digits < std::numeric_limits<float>::max_digits10; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    // Like to_chars, a whole number whose plain digits are no longer than its scientific form is
    // written plainly, and so exactly (34213808, not 3.421381e+07).
    if (std::trunc(value) == value) {
        int scientific = digits + (digits > 1 ? 1 : 0) + 4;  // d.ddd and e+XX
        char plain[48];
        int plainLength = std::snprintf(plain, sizeof plain, "%.0f", std::fabs(static_cast<double>(value)));
        if (plainLength <= scientific) return value;
    }
    return std::strtod(text, nullptr);
}

bool JsonScalar::ReadBool(const nlohmann::ordered_json& v, const JsonPath& path) {
    if (!v.is_boolean()) path.Fail("expected boolean");
    return v.get<bool>();
}

int64_t JsonScalar::ReadInteger(const nlohmann::ordered_json& v, const JsonPath& path, int64_t min,
                                int64_t max) {
    int64_t n = 0;
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(max)) path.Fail("integer out of range");
        n = static_cast<int64_t>(u);
    } else if (v.is_number_integer()) {
        n = v.get<int64_t>();
    } else if (v.is_number_float()) {
        // 5.0 is an integer written by a tool that prints every number as a float; 5.5 is not.
        double d = v.get<double>();
        if (d != std::trunc(d)) path.Fail("expected integer, found a fraction");
        if (!(d >= static_cast<double>(min) && d <= static_cast<double>(max)))
            path.Fail("integer out of range");
        n = static_cast<int64_t>(d);
    } else {
        path.Fail("expected integer");
    }
    if (n < min || n > max) path.Fail("integer out of range");
    return n;
}

double JsonScalar::ReadNumber(const nlohmann::ordered_json& v, const JsonPath& path) {
    if (!v.is_number()) path.Fail("expected number");
    return v.get<double>();
}

float JsonScalar::ReadFloat(const nlohmann::ordered_json& v, const JsonPath& path) {
    double d = ReadNumber(v, path);
    if (std::abs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        path.Fail("number out of float range");
    return static_cast<float>(d);
}

std::string JsonScalar::ReadString(const nlohmann::ordered_json& v, const JsonPath& path) {
    if (!v.is_string()) path.Fail("expected string");
    return v.get<std::string>();
}

void JsonScalar::ExpectArray(const nlohmann::ordered_json& v, const JsonPath& path) {
    if (!v.is_array()) path.Fail("expected array");
}

void JsonScalar::ExpectObject(const nlohmann::ordered_json& v, const JsonPath& path) {
    if (!v.is_object()) path.Fail("expected object");
}

nlohmann::ordered_json JsonScalar::Parse(std::string_view text) {
    // The parser takes a NUL outside a string for the end of the text and ignores what follows it;
    // no JSON text holds one, so a NUL anywhere makes it unreadable, as other trailing bytes do.
    if (size_t nul = text.find('\0'); nul != std::string_view::npos)
        throw JsonError("invalid JSON: a NUL byte at offset " + std::to_string(nul));
    try {
        return nlohmann::ordered_json::parse(text.begin(), text.end());
    } catch (const nlohmann::ordered_json::exception& e) {
        throw JsonError(std::string("invalid JSON: ") + e.what());
    }
}

std::string JsonScalar::Dump(const nlohmann::ordered_json& value, bool pretty) {
    // Invalid UTF-8 in a text is replaced rather than thrown on: a save must not fail over one string.
    return value.dump(pretty ? 4 : -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
