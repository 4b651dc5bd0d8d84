#pragma once
// A marker the scenes may carry on interface roots; it has no behaviour of its own.

#include "engine/scene/Component.h"
#include "engine/scene/RegistryFwd.h"

class InterFaceController : public Component {
public:
    static void Register(ClassBinder<InterFaceController>&) {}
};
