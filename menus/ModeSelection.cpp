/*
 * Steps forward or back from one menu panel to its neighbour by switching active flags. It keeps
 * no state of its own: the scene's handles name the panels, and one left unset is skipped without
 * stopping the other switch.
 */
#include "menus/ModeSelection.h"

#include "engine/scene/Registry.h"
#include "menus/PanelSwitch.h"

void ModeSelection::Register(ClassBinder<ModeSelection>& c) {
    c.Field("modeSelectionPanel", &ModeSelection::modeSelectionPanel);
    c.Field("horseSelectionPanel", &ModeSelection::horseSelectionPanel);
    c.Field("levelSelectionPanel", &ModeSelection::levelSelectionPanel);
    c.Operation("OnClickPlayButton", &ModeSelection::OnClickPlayButton);
    c.Operation("OnClickBackButton", &ModeSelection::OnClickBackButton);
}

void ModeSelection::OnClickPlayButton() {
    PanelSwitch::SetActive(levelSelectionPanel, true);
    PanelSwitch::SetActive(modeSelectionPanel, false);
}

void ModeSelection::OnClickBackButton() {
    PanelSwitch::SetActive(horseSelectionPanel, true);
    PanelSwitch::SetActive(modeSelectionPanel, false);
}
