#pragma once
// The horse's paces, slowest first; their names are the animator's locomotion states.

#include <string_view>

enum class HorseGait { Idle, Walk, Trot, Canter, Gallop };

// "Idle", "Walk", "Trot", "Canter" or "Gallop".
std::string_view HorseGaitName(HorseGait gait);
