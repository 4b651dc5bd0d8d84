#include "app/Tools.h"

#include <iostream>

int RunTool(const std::vector<std::string>& args) {
    std::cerr << "gallop tools: unknown tool '" << args[0] << "'\n";
    return 2;
}
