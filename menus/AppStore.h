#pragma once
// The app store a rating goes to.

#include <cstdint>

enum class AppStore : int32_t { Apple = 0, Google = 1 };
