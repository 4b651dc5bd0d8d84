/*
 * Maps an AdPlacement to the document member of the same name and to that name as text, and tells
 * which members carry authoring attributes. The two switches must list the same enumerators, so a
 * new place needs a case in both, besides its member and its Bind line. Neither lookup reads the
 * policy itself.
 */
#include "core/MainJSONData.h"

#include <stdexcept>
#include <string>

#include "core/EditorAttributes.h"

// Returns a reference to the member, not a copy, so assigning through it changes the document. A
// place the document never set comes back as an empty optional, which the caller has to test
// before reading canUse or priority.
std::optional<AdPlacements>& MainJSONData::Placement(AdPlacement place) {
    // There is no default label, so compilers that check enum switches can warn when an enumerator
    // has no case.
    switch (place) {
        case AdPlacement::canShowAdOnMenuPlayButton:
            return canShowAdOnMenuPlayButton;
        case AdPlacement::canShowAdOnMenuExitButton:
            return canShowAdOnMenuExitButton;
        case AdPlacement::canShowAdOnPlayerSelectionPlayButton:
            return canShowAdOnPlayerSelectionPlayButton;
        case AdPlacement::canShowAdOnPlayerSelectionBackButton:
            return canShowAdOnPlayerSelectionBackButton;
        case AdPlacement::canShowAdOnLevelSelectionPlayButton:
            return canShowAdOnLevelSelectionPlayButton;
        case AdPlacement::canShowAdOnLevelSelectionBackButton:
            return canShowAdOnLevelSelectionBackButton;
        case AdPlacement::canShowAdOnModeSelectionPlayButton:
            return canShowAdOnModeSelectionPlayButton;
        case AdPlacement::canShowAdOnModeSelectionBackButton:
            return canShowAdOnModeSelectionBackButton;
        case AdPlacement::canShowAdOnCompleteScreen:
            return canShowAdOnCompleteScreen;
        case AdPlacement::canShowAdOnFailScreen:
            return canShowAdOnFailScreen;
        case AdPlacement::canShowAdOnPauseScreen:
            return canShowAdOnPauseScreen;
        case AdPlacement::canShowAdOnNextLevelButton:
            return canShowAdOnNextLevelButton;
        case AdPlacement::canShowAdOnRestartButton:
            return canShowAdOnRestartButton;
        case AdPlacement::canShowAdOnHomeButton:
            return canShowAdOnHomeButton;
    }
    // Reached only by a number cast to AdPlacement that matches no enumerator: 14 gives "no ad
    // placement 14". The cast to int32_t is needed because a scoped enum does not convert to a
    // number by itself.
    throw std::out_of_range("no ad placement " + std::to_string(static_cast<int32_t>(place)));
}

// Shares the switch above. Dropping const is harmless here, as that overload only selects a member
// and writes nothing, and the result is const again.
const std::optional<AdPlacements>& MainJSONData::Placement(AdPlacement place) const {
    return const_cast<MainJSONData*>(this)->Placement(place);
}

// The names are string literals, so the pointer stays valid for the whole run and must not be
// freed. Each matches the key that Bind uses for the same member.
const char* MainJSONData::PlacementName(AdPlacement place) {
    switch (place) {
        case AdPlacement::canShowAdOnMenuPlayButton:
            return "canShowAdOnMenuPlayButton";
        case AdPlacement::canShowAdOnMenuExitButton:
            return "canShowAdOnMenuExitButton";
        case AdPlacement::canShowAdOnPlayerSelectionPlayButton:
            return "canShowAdOnPlayerSelectionPlayButton";
        case AdPlacement::canShowAdOnPlayerSelectionBackButton:
            return "canShowAdOnPlayerSelectionBackButton";
        case AdPlacement::canShowAdOnLevelSelectionPlayButton:
            return "canShowAdOnLevelSelectionPlayButton";
        case AdPlacement::canShowAdOnLevelSelectionBackButton:
            return "canShowAdOnLevelSelectionBackButton";
        case AdPlacement::canShowAdOnModeSelectionPlayButton:
            return "canShowAdOnModeSelectionPlayButton";
        case AdPlacement::canShowAdOnModeSelectionBackButton:
            return "canShowAdOnModeSelectionBackButton";
        case AdPlacement::canShowAdOnCompleteScreen:
            return "canShowAdOnCompleteScreen";
        case AdPlacement::canShowAdOnFailScreen:
            return "canShowAdOnFailScreen";
        case AdPlacement::canShowAdOnPauseScreen:
            return "canShowAdOnPauseScreen";
        case AdPlacement::canShowAdOnNextLevelButton:
            return "canShowAdOnNextLevelButton";
        case AdPlacement::canShowAdOnRestartButton:
            return "canShowAdOnRestartButton";
        case AdPlacement::canShowAdOnHomeButton:
            return "canShowAdOnHomeButton";
    }
    throw std::out_of_range("no ad placement " + std::to_string(static_cast<int32_t>(place)));
}

// The match is exact and case-sensitive; any other name, known or not, gives an empty list and no
// error.
std::vector<std::string> MainJSONData::MemberAttributes(std::string_view member) {
    if (member == "version") return {ReadOnlyAttribute::key};
    return {};
}
