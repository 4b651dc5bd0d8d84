/*
 * Keeps a list of holder addresses in a service slot; the game counts as held while that list is
 * not empty. The addresses are only compared, never dereferenced.
 */
#include "engine/time/GameHold.h"

#include <algorithm>
#include <vector>

#include "engine/base/ServiceSlot.h"

namespace {
struct Holders {
    std::vector<const void*> list;
};
std::vector<const void*>& List() {
    return ServiceSlot<Holders>::Get().list;
}
}  // namespace

std::unique_ptr<ServiceOwner> GameHold::MakeState() {
    return ServiceSlot<Holders>::Make();
}

void GameHold::Hold(const void* holder) {
    auto& holders = List();
    // An address is listed at most once, so one Release undoes repeated holds.
    if (std::find(holders.begin(), holders.end(), holder) == holders.end()) holders.push_back(holder);
}

void GameHold::Release(const void* holder) {
    auto& holders = List();
    holders.erase(std::remove(holders.begin(), holders.end(), holder), holders.end());
}

bool GameHold::IsHeld() {
    return !List().empty();
}
