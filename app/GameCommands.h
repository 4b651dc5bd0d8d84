#pragma once
// Runner commands that look into the game's own state (the engine's are built into the runner).

class ScriptRunner;

void AddGameCommands(ScriptRunner& runner);
