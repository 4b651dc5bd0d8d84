#pragma once
// Parameterised cases print as their name (ctest's list and failure messages), not as raw bytes.
// A case struct with a `name` member gets it by including this header.

#include <ostream>
#include <string>

template <class Case>
requires requires(const Case& c) {
    std::string(c.name);
}
void PrintTo(const Case& c, std::ostream* out) {
    *out << std::string(c.name);
}
