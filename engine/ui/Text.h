#pragma once
// A text label.

#include <string>

#include "engine/scene/JoinedWhileEnabled.h"
#include "engine/scene/RegistryFwd.h"
#include "engine/scene/Vector.h"
#include "engine/ui/UILayout.h"

class Text : public JoinedWhileEnabled<Text, UILayout> {
public:
    enum class Alignment { Left, Center, Right };

    std::string text;         // what the label shows
    float fontSize = 32;      // pixels
    Color color{1, 1, 1, 1};  // text colour
    Alignment alignment = Alignment::Center;
    bool bold = false;  // the bold weight of the font (titles, button labels)

    static void Register(ClassBinder<Text>& c);
};
