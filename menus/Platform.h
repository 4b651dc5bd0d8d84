#pragma once
// The app store a rating goes to.

#include <cstdint>

enum class Platform : int32_t { Apple = 0, Google = 1 };
