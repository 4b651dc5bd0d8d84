/*
 * Looks a state up by exact name, including upper and lower case.
 */
#include "packages/horse/Avatar.h"

#include <algorithm>

bool Avatar::HasState(const std::string& state) const {
    return std::find(states.begin(), states.end(), state) != states.end();
}
