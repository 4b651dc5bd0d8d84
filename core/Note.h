#pragma once
// A short line for the player along the bottom of the window, over whatever scene is up and clear of
// the screens' own buttons, for a few seconds of real time ("Progress could not be saved: the disk is full").
// Its look is the built-in template "Note" (a canvas of its own, drawn over the scenes' canvases); the first
// Show makes it and keeps it across scene loads, later ones reuse it.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RegistryFwd.h"
#include "engine/ui/Text.h"

class Note : public Component {
public:
    Handle<GameObject> noteStrip;  // the strip behind the line: up while the line shows
    Handle<Text> noteTxt;          // the line
    float seconds = 5;             // real time the line stays up

    static void Register(ClassBinder<Note>& c);

    // Shows text on the note, made from the template the first time (a missing template is logged
    // and nothing shows). A line already up is replaced and its time starts again.
    static void Show(const std::string& text);
    // The note made by Show, or null before the first one.
    static Note* Current();

    // Shows text on this note.
    void ShowText(const std::string& text);

private:
    Routine HideLater();

    static inline Handle<Note> current_;
};
