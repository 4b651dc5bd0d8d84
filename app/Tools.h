#pragma once
// `gallop tools NAME ARGS...`: authoring and maintenance commands.

#include <string>
#include <vector>

// Runs the tool named by args[0]; returns the exit status (2 for an unknown tool or bad arguments).
int RunTool(const std::vector<std::string>& args);
