#pragma once
// The settings panel: one volume slider that drives the global audio volume and is kept in the save
// record (written to disk only by Save or another save).
//
// The class sits in the namespace menus because the engine's settings file reader is ::Settings;
// scenes know it by its registered name "Settings".

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RegistryFwd.h"
#include "engine/ui/Slider.h"

namespace menus {

class Settings : public Component {
public:
    Handle<Slider> soundSlider;  // the volume slider, 0 to 1

    static void Register(ClassBinder<Settings>& c);

    // Applies the saved volume and shows it on the slider.
    void OnEnable() override;

    // The slider moved: the global volume and the record's GameVolume follow; nothing is written.
    void ChangeVolume(float vol);
    // Writes the save file.
    void SaveSettings();

private:
    static void SetGlobalVolume(float volume);
};

}  // namespace menus
