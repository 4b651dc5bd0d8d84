#pragma once
// Registers every component class of the engine and the game, and the game's start-up hook.
// Called once by the application before the first scene loads.

void RegisterGame();

struct CommandLine;
// The services the game stands on, set from the command line (the config address, the seed, offline,
// the log), the preferences opened, the game registered and the shipped scenes listed: the start
// shared by the desktop and the page, before the first scene.
void StartGame(const CommandLine& cl);

// The menu scenes' components only (tests of the menus).
void RegisterMenus();
