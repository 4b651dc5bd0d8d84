#include "menus/Settings.h"

#include "core/QWDataBase.h"
#include "core/SaveData.h"
#include "engine/media/Audio.h"
#include "engine/scene/Registry.h"

namespace menus {

void Settings::Register(ClassBinder<Settings>& c) {
    c.Field("soundSlider", &Settings::soundSlider);
    c.Field("musicLabel", &Settings::musicLabel);
    c.Field("soundLabel", &Settings::soundLabel);
    c.Operation("ToggleMusic", &Settings::ToggleMusic);
    c.Operation("ToggleSound", &Settings::ToggleSound);
    c.Operation("ChangeVolume", &Settings::ChangeVolume);
    c.Field("savedNote", &Settings::savedNote);
    c.Operation("SaveSettings", &Settings::SaveSettings);
}

void Settings::OnEnable() {
    if (!SaveData::Instance) return;
    ApplySavedSwitches();
    ShowSwitches();
    float volume = SaveData::Instance->GameVolume;
    SetGlobalVolume(volume);
    // Shown without a report back: a hand-edited volume outside 0..1 plays clamped and shows clamped,
    // but stays in the record as it is until the player moves the slider.
    if (Slider* slider = soundSlider.Get()) slider->SetValueWithoutNotify(volume);
}

void Settings::ChangeVolume(float vol) {
    SetGlobalVolume(vol);
    if (SaveData::Instance) SaveData::Instance->GameVolume = vol;
}

void Settings::SaveSettings() {
    QWDataBase::SaveProgress();
    // Off and on again, so a second Save while the note shows starts its time over.
    if (GameObject* note = savedNote.Get()) {
        note->SetActive(false);
        note->SetActive(true);
    }
}

void Settings::ToggleMusic() {
    if (!SaveData::Instance) return;
    SaveData::Instance->isMusicOn = !SaveData::Instance->isMusicOn;
    ApplySavedSwitches();
    ShowSwitches();
}

void Settings::ToggleSound() {
    if (!SaveData::Instance) return;
    SaveData::Instance->isSoundOn = !SaveData::Instance->isSoundOn;
    ApplySavedSwitches();
    ShowSwitches();
}

void Settings::ApplySavedSwitches() {
    if (!SaveData::Instance) return;
    Audio::SetMusicOn(SaveData::Instance->isMusicOn);
    Audio::SetSoundOn(SaveData::Instance->isSoundOn);
}

void Settings::ShowSwitches() {
    if (Text* t = musicLabel.Get()) t->text = Audio::musicOn() ? "Music: On" : "Music: Off";
    if (Text* t = soundLabel.Get()) t->text = Audio::soundOn() ? "Sound: On" : "Sound: Off";
}

void Settings::SetGlobalVolume(float volume) {
    Audio::SetVolume(volume);  // clamped to 0..1 there
}

}  // namespace menus
