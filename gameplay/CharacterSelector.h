#pragma once
// Shows the horse chosen in the menu: switches its model on and gives the animator its rig.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RegistryFwd.h"
#include "gameplay/CharaxterData.h"

class Animator;

class CharacterSelector : public Component {
public:
    std::vector<CharaxterData> charaxterDatas;  // index = the hub's currentSelectedCharacter
    Handle<Animator> animator;                  // the horse's animation controller

    void Start() override;

    static void Register(ClassBinder<CharacterSelector>& c);
};
