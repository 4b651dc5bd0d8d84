/*
 * Maps each pace to the text the animator knows it by; a value outside the enumeration falls
 * through to "Idle".
 */
#include "packages/horse/HorseGait.h"

std::string_view HorseGaitName(HorseGait gait) {
    switch (gait) {
        case HorseGait::Idle:
            return "Idle";
        case HorseGait::Walk:
            return "Walk";
        case HorseGait::Trot:
            return "Trot";
        case HorseGait::Canter:
            return "Canter";
        case HorseGait::Gallop:
            return "Gallop";
    }
    return "Idle";
}
