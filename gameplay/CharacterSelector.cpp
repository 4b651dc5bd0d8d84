/*
 * Applies the menu's choice once, at Start: the hub's index picks one entry, whose rig goes to the
 * shared animator and whose model is switched on.
 */
#include "gameplay/CharacterSelector.h"

#include "core/GameManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "packages/horse/Animator.h"

void CharacterSelector::Register(ClassBinder<CharacterSelector>& c) {
    c.Field("charaxterDatas", &CharacterSelector::charaxterDatas);
    c.Field("animator", &CharacterSelector::animator);
}

void CharacterSelector::Start() {
    const int32_t chosen = GameManager::Instance().currentSelectedCharacter;
    for (size_t i = 0; i < charaxterDatas.size(); ++i) {
        // An index outside the list matches nothing, so rig and models stay as authored; models
        // not chosen are never switched off here.
        if (static_cast<int32_t>(i) != chosen) continue;
        if (Animator* a = animator.Get()) a->SetAvatar(charaxterDatas[i].characterAvatar);
        if (GameObject* o = charaxterDatas[i].characterObj.Get()) o->SetActive(true);
    }
}
