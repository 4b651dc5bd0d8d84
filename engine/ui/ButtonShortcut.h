#pragma once
// A key for an on-screen button: when the named input button goes down (Esc and a controller's Start
// feed "Pause"), the Button on this object is pressed if a tap at its centre would press it, judged
// on the layout this frame began with. So a button under a dialog, an overlay or an ad is not pressed
// by its key either, and a panel that comes up this frame takes keys from the next one: the Esc that
// opens the pause panel does not also press its Resume.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/RegistryFwd.h"

class ButtonShortcut : public Component {
public:
    std::string key = "Pause";  // input button name

    void Update() override;

    static void Register(ClassBinder<ButtonShortcut>& c);

private:
    bool ReachableByTap() const;
};
