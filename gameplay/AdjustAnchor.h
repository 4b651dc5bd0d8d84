#pragma once
// A marker the scenes may carry on UI elements; it has no behaviour of its own.

#include "engine/scene/Component.h"
#include "engine/scene/RegistryFwd.h"

class AdjustAnchor : public Component {
public:
    static void Register(ClassBinder<AdjustAnchor>&) {}
};
