#pragma once
// Starts (or stops) the house video each time its panel is shown.

#include "engine/scene/Component.h"
#include "engine/scene/RegistryFwd.h"

class ShowCrossPromoVideoEnable : public Component {
public:
    bool showVideo = true;  // true: start the house video; false: stop it

    static void Register(ClassBinder<ShowCrossPromoVideoEnable>& c);

    void OnEnable() override;
};
