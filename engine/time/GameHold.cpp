#include "engine/time/GameHold.h"

#include <algorithm>
#include <vector>

namespace {
std::vector<const void*>& Holders() {
    static std::vector<const void*> holders;
    return holders;
}
}  // namespace

void GameHold::Hold(const void* holder) {
    auto& holders = Holders();
    if (std::find(holders.begin(), holders.end(), holder) == holders.end()) holders.push_back(holder);
}

void GameHold::Release(const void* holder) {
    auto& holders = Holders();
    holders.erase(std::remove(holders.begin(), holders.end(), holder), holders.end());
}

bool GameHold::IsHeld() {
    return !Holders().empty();
}

void GameHold::Reset() {
    Holders().clear();
}
