/*
 * Builds creative paths in two places, the data folder and its "incoming" subfolder, and moves
 * files from the second to the first. A sync empties the staging folder, fills it, promotes each
 * file once the set is complete, then removes the folder. Nothing is remembered between calls.
 */
#include "remoteconfig/CreativeFiles.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "engine/platform/Application.h"

namespace {

std::string StagingFolder() {
    return Path::Combine(Application::persistentDataPath(), "incoming");
}

}  // namespace

std::optional<std::string> CreativePath(const std::string& gameName, std::string_view suffix) {
    if (!Path::IsPlainFileName(gameName)) return std::nullopt;
    return Path::ResolveInside(Application::persistentDataPath(), gameName + std::string(suffix));
}

std::optional<std::string> StagedCreativePath(const std::string& gameName, std::string_view suffix) {
    if (!Path::IsPlainFileName(gameName)) return std::nullopt;
    return Path::ResolveInside(StagingFolder(), gameName + std::string(suffix));
}

void ClearStagedCreatives() {
    const std::string folder = StagingFolder();
    // Must come first: iterating a missing folder sets the error and would end in the throw below.
    File::CreateDirectories(folder);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        std::filesystem::remove_all(entry.path(), error);
    if (error) throw std::runtime_error("cannot empty " + folder + ": " + error.message());
}

void RemoveStagedCreatives() {
    std::error_code error;
    // A missing folder is no error here, and other failures are dropped rather than thrown.
    std::filesystem::remove_all(StagingFolder(), error);
}

void PromoteStagedCreative(const std::string& staged, const std::string& to) {
    std::error_code error;
    std::filesystem::rename(staged, to, error);
    if (error) throw std::runtime_error("cannot move " + staged + " to " + to + ": " + error.message());
}

std::optional<std::string> ResolveStoredCreativePath(std::string_view stored) {
    // An absent path arrives as "" from CreativesOnDisk, so it counts as a missing file.
    if (stored.empty()) return std::nullopt;
    return Path::ResolveInside(Application::persistentDataPath(), stored);
}

std::string QuotedFileName(std::string_view name) {
    std::string quoted = "\"";
    // Unsigned, so UTF-8 bytes from 0x80 up are not negative and escape the control-character
    // test.
    for (unsigned char c : name) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f) {
            // A tab becomes \x09: four characters and the terminator fit.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            quoted += hex;
        } else {
            quoted += static_cast<char>(c);
        }
    }
    return quoted + "\"";
}
