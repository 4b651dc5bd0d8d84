#pragma once
// Starts (or stops) the house video each time its panel is hidden.

#include "engine/scene/Component.h"
#include "engine/scene/RegistryFwd.h"

class ShowCrossPromoVideoDisable : public Component {
public:
    bool showVideo = false;  // true: start the house video; false: stop it

    static void Register(ClassBinder<ShowCrossPromoVideoDisable>& c);

    void OnDisable() override;
};
