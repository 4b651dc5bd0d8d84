#pragma once
// Which of the house banner's two layouts is used.

#include <cstdint>

enum class BannerShowType : int32_t {
    Top = 0,
    Bottom = 1,
};
