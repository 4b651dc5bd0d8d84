#pragma once
// Start-up: brings up the timer pool and the loaded save record before the first scene's
// components are created. The application registers InitGame with the engine; nothing calls it.

class BootGame {
public:
    static void InitGame();
};
