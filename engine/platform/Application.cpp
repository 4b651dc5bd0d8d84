/*
 * Keeps the application's flags, data folder and opened addresses in one State, which AppSlot
 * fetches from the engine context on each call, so the context must be installed first. The
 * setters just store a value for the getters to return. Names and version come from Settings
 * instead, and both ways of opening something end in HandToSystem.
 */
#include "engine/platform/Application.h"

#include <cstdlib>
#include <stdexcept>

#include "engine/base/ServiceSlot.h"
#include "engine/io/File.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "engine/platform/Settings.h"
#include "engine/platform/UrlScheme.h"

namespace {
Application::State& AppSlot() {
    return ServiceSlot<Application::State>::Get();
}

// An unset variable comes back as null, which a std::string can't be built from; it becomes ""
// here, so unset and empty both let the search move on.
std::string EnvOr(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The first non-empty source wins. GALLOP_DATA_DIR=/x is used as it stands, while XDG_DATA_HOME=/x
// gives /x/gallop.
std::string SearchDataPath() {
    if (const std::string& fixed = AppSlot().fixedDataPath; !fixed.empty()) return fixed;
    if (auto dir = EnvOr("GALLOP_DATA_DIR"); !dir.empty()) return dir;
    if (auto xdg = EnvOr("XDG_DATA_HOME"); !xdg.empty()) return Path::Combine(xdg, "gallop");
    // Without a home the folder would land under the current one, wherever the game was started.
    auto home = EnvOr("HOME");
    if (home.empty())
        throw std::runtime_error(
            "no data folder: set HOME, XDG_DATA_HOME or GALLOP_DATA_DIR, or pass --data-dir");
    return Path::Combine(home, ".local/share/gallop");
}
}  // namespace

std::string Application::persistentDataPath() {
    std::string path = SearchDataPath();
    // Checked on each call, so a folder that was removed or newly set during the run is created
    // before the caller writes to it.
    if (!File::DirectoryExists(path)) File::CreateDirectories(path);
    return path;
}

void Application::SetPersistentDataPath(std::string dir) {
    AppSlot().fixedDataPath = std::move(dir);
}

std::string Application::productName() {
    return Settings::GetString("productName");
}

std::string Application::version() {
    return Settings::GetString("version");
}

std::string Application::identifier() {
    return Settings::GetString("packageIdentifier");
}

void Application::OpenURL(const std::string& url) {
    if (!UrlScheme::IsOpenable(url)) {
        Log::Warning("OpenURL ignored: '" + url + "' is not a web or store address");
        return;
    }
    HandToSystem(url);
}

void Application::OpenFolder(const std::string& folder) {
    HandToSystem("file://" + folder);
}

void Application::HandToSystem(const std::string& url) {
    // Recorded before the opener runs, so the address is listed even with no opener installed.
    AppSlot().openedUrls.push_back(url);
    Log::Info("OpenURL: " + url);
    if (auto& opener = AppSlot().urlOpener) opener(url);
}

void Application::SetUrlOpener(std::function<void(const std::string&)> opener) {
    AppSlot().urlOpener = std::move(opener);
}

const std::vector<std::string>& Application::OpenedUrls() {
    return AppSlot().openedUrls;
}

bool Application::isFocused() {
    return AppSlot().focused;
}

void Application::SetFocused(bool isFocused) {
    AppSlot().focused = isFocused;
}

void Application::SetScreenSleep(int timeoutSeconds) {
    AppSlot().screenSleep = timeoutSeconds;
}

int Application::ScreenSleep() {
    return AppSlot().screenSleep;
}

bool Application::internetReachable() {
    return AppSlot().reachable;
}

void Application::SetInternetReachable(bool isReachable) {
    AppSlot().reachable = isReachable;
}

void Application::Quit() {
    // Just raises a flag: the caller goes on running, and the flag stays up until the state is
    // reset.
    AppSlot().quitRequested = true;
}

bool Application::QuitRequested() {
    return AppSlot().quitRequested;
}

void Application::ResetForTests() {
    // Assigns into the same instance, so the installed opener goes too and must be set again
    // afterwards.
    AppSlot() = State{};
}
