#pragma once
// The settings panel: one volume slider that drives the global audio volume, and a music and a sound
// switch (buttons whose labels say "Music: On" or "Off"), all kept in the save record (written to
// disk only by Save or another save). The switches take effect at once, and at every start.
//
// The class sits in the namespace menus because the engine's settings file reader is ::Settings;
// scenes know it by its registered name "Settings".

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RegistryFwd.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace menus {

class Settings : public Component {
public:
    Handle<Slider> soundSlider;     // the volume slider, 0 to 1
    Handle<Text> musicLabel;       // the music switch's label
    Handle<Text> soundLabel;       // the sound switch's label
    Handle<GameObject> savedNote;  // shown (again) by each Save, to say the settings were written

    static void Register(ClassBinder<Settings>& c);

    // Applies the saved volume and shows it on the slider.
    void OnEnable() override;

    // The slider moved: the global volume and the record's GameVolume follow; nothing is written.
    void ChangeVolume(float vol);
    // Writes the save file and shows the saved note.
    void SaveSettings();
    // Flip a switch: heard at once, kept in the record's isMusicOn / isSoundOn.
    void ToggleMusic();
    void ToggleSound();

    // The record's switches to the audio (start-up).
    static void ApplySavedSwitches();

private:
    static void SetGlobalVolume(float volume);
    void ShowSwitches();
};

}  // namespace menus
