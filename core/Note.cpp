#include "core/Note.h"

#include <stdexcept>

#include "engine/io/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"

void Note::Register(ClassBinder<Note>& c) {
    c.Field("noteStrip", &Note::noteStrip);
    c.Field("noteTxt", &Note::noteTxt);
    c.Field("seconds", &Note::seconds);
}

void Note::Show(const std::string& text) {
    Note* note = Current();
    if (!note) {
        // Whoever shows a note is telling the player of a problem already: making it must not
        // become a second one.
        try {
            auto look = Resources::Load("Note");
            GameObject* made = look ? Instantiate(*look) : nullptr;
            note = made ? made->GetComponent<Note>() : nullptr;
            if (!note) {
                if (made) Destroy(made);
                throw std::runtime_error("the template \"Note\" is missing or has no Note");
            }
            DontDestroyOnLoad(made);
        } catch (const std::exception& e) {
            Log::Warning("No note to show \"" + text + "\": " + e.what());
            return;
        }
        current_ = Handle<Note>(note);
    }
    note->ShowText(text);
}

Note* Note::Current() {
    return current_.Get();
}

void Note::ShowText(const std::string& text) {
    if (Text* line = noteTxt.Get()) line->text = text;
    if (GameObject* strip = noteStrip.Get()) strip->SetActive(true);
    StopAllRoutines();
    StartRoutine(HideLater());
}

Routine Note::HideLater() {
    // Real time: the note goes on counting while the game is paused or an ad holds it.
    co_await WaitRealSeconds(seconds);
    if (GameObject* strip = noteStrip.Get()) strip->SetActive(false);
}
