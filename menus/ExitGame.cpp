/*
 * Lets a scene button ask the application to quit.
 */
#include "menus/ExitGame.h"

#include "engine/platform/Application.h"
#include "engine/scene/Registry.h"

void ExitGame::Register(ClassBinder<ExitGame>& c) {
    c.Operation("Quit", &ExitGame::Quit);
}

void ExitGame::Quit() {
    Application::Quit();
}
