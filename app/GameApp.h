#pragma once
// Runs the game for a parsed command line: sets up the platform services, registers the game,
// loads the first scene and drives the frame loop (headless: a fixed step, by script or by clock).

#include "app/CommandLine.h"

// Returns the process exit status.
int RunGame(const CommandLine& cl);
