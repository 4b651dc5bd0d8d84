#include "menus/ExitGame.h"

#include "engine/platform/Application.h"

void ExitGame::Register(ClassBinder<ExitGame>& c) {
    c.Operation("Quit", &ExitGame::Quit);
}

void ExitGame::Quit() {
    Application::Quit();
}
