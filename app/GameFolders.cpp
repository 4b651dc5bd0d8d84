/*
 * Checks and fixes the folders before the game starts, turning each failure it detects into a
 * GameFolders::Error with an exit status and a readable message. The assets and settings come
 * first, then the data folder, which is created, tested for access, made absolute and handed back
 * to Application for later callers.
 */
#include "app/GameFolders.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/io/File.h"
#include "engine/io/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Settings.h"

namespace {

// A variable that is set but empty counts as not set.
bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Where the data folder came from, for the message.
std::string DataFolderSource(const CommandLine& cl) {
    if (!cl.dataDir.empty()) return "--data-dir";
    if (IsSet("GALLOP_DATA_DIR")) return "$GALLOP_DATA_DIR";
    if (IsSet("XDG_DATA_HOME")) return "$XDG_DATA_HOME";
    return "$HOME";
}

void PrepareDataFolder(const CommandLine& cl) {
    namespace fs = std::filesystem;
    const std::string source = DataFolderSource(cl);
    // Chosen before the folder is touched, so each failure below carries the same status.
    const int status = cl.dataDir.empty() ? 1 : 2;
    // Must precede the call to persistentDataPath, which would otherwise resolve and create the
    // default folder.
    if (!cl.dataDir.empty()) Application::SetPersistentDataPath(cl.dataDir);
    std::string folder;
    try {
        folder = Application::persistentDataPath();  // creates it
    } catch (const std::exception& e) {
        throw GameFolders::Error(status,
                                 std::string("data folder (") + source + ") is not usable: " + e.what());
    }
    // Making files in a folder takes both write and search permission.
    if (!File::DirectoryExists(folder) || ::access(folder.c_str(), W_OK | X_OK) != 0)
        throw GameFolders::Error(status,
                                 "data folder " + folder + " (" + source + ") is not a writable folder");
    // Every path the game stores is built from this one; a relative one would change meaning with the
    // current folder and double its prefix when resolved again.
    std::error_code ec;
    // Run from /home/u, "saves/../data/" becomes "/home/u/data/"; the normalising works on the
    // text alone.
    fs::path absolute = fs::absolute(folder, ec).lexically_normal();
    if (ec) throw GameFolders::Error(status, "data folder " + folder + ": " + ec.message());
    // Drops trailing slashes but keeps a lone "/", which is the root itself.
    std::string text = absolute.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    Application::SetPersistentDataPath(text);

    if (int removed = File::RemoveStaleTemporaries(text))
        Log::Info("Removed " + std::to_string(removed) + " stale temporary files from " + text);
}

void PrepareAssets() {
    if (IsSet("GALLOP_ASSET_DIR") && !File::DirectoryExists(Assets::Root()))
        throw GameFolders::Error(1, "asset folder " + Assets::Root() + " ($GALLOP_ASSET_DIR) does not exist");
    try {
        Settings::Load(Assets::PathOf("config/settings.json"));
    } catch (const std::exception& e) {
        throw GameFolders::Error(1, e.what());
    }
}

}  // namespace

// A bad asset folder or settings file ends the run before a data folder is created.
void GameFolders::Prepare(const CommandLine& cl) {
    PrepareAssets();
    PrepareDataFolder(cl);
}
