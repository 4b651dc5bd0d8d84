// gallop: the game's executable.
#include <iostream>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/Tools.h"

// Turns the command line into one outcome, tested in this order: help, version, a tool, the game.
// Arguments that do not parse end with status 2 before any of them.
int main(int argc, char** argv) {
    CommandLine cl;
    try {
        cl = CommandLine::Parse(argc, argv);
    } catch (const UsageError& e) {
        std::cerr << "gallop: " << e.what() << "\n";
        return 2;
    }
    if (cl.help) {
        std::cout << CommandLine::HelpText();
        return 0;
    }
    if (cl.version) {
        std::cout << "gallop " << GALLOP_VERSION << "\n";
        return 0;
    }
    if (!cl.tool.empty()) return RunTool(cl.tool);
    return RunGame(cl);
}
