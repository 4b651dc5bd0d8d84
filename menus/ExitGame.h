#pragma once
// The exit panel's Quit button: ends the application (quit hooks run, the game saves on the way).

#include "engine/scene/Component.h"
#include "engine/scene/RegistryFwd.h"

class ExitGame : public Component {
public:
    static void Register(ClassBinder<ExitGame>& c);

    void Quit();  // asks the frame loop to end after this frame
};
