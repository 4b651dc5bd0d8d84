#pragma once
// Registers every component class of the engine and the game, and the game's start-up hook.
// Called once by the application before the first scene loads.

void RegisterGame();

// The menu scenes' components only (tests of the menus).
void RegisterMenus();
