#include "remoteconfig/CreativeFiles.h"

#include <cstdio>

#include "engine/io/Paths.h"
#include "engine/platform/Application.h"

std::optional<std::string> CreativePath(const std::string& gameName, std::string_view suffix) {
    if (!Path::IsPlainFileName(gameName)) return std::nullopt;
    return Path::ResolveInside(Application::persistentDataPath(), gameName + std::string(suffix));
}

std::optional<std::string> ResolveStoredCreativePath(std::string_view stored) {
    if (stored.empty()) return std::nullopt;
    return Path::ResolveInside(Application::persistentDataPath(), stored);
}

std::string QuotedFileName(std::string_view name) {
    std::string quoted = "\"";
    for (unsigned char c : name) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            quoted += hex;
        } else {
            quoted += static_cast<char>(c);
        }
    }
    return quoted + "\"";
}
