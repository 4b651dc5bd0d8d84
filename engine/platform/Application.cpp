#include "engine/platform/Application.h"

#include <cstdlib>

#include "engine/io/File.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "engine/platform/Settings.h"
#include "engine/platform/UrlScheme.h"

namespace {
std::string fixedDataPath;
std::function<void(const std::string&)> urlOpener;
std::vector<std::string> openedUrls;
bool focused = true;
int screenSleep = 0;
bool reachable = true;
bool quitRequested = false;

std::string EnvOr(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string SearchDataPath() {
    if (!fixedDataPath.empty()) return fixedDataPath;
    if (auto dir = EnvOr("GALLOP_DATA_DIR"); !dir.empty()) return dir;
    if (auto xdg = EnvOr("XDG_DATA_HOME"); !xdg.empty()) return Path::Combine(xdg, "gallop");
    return Path::Combine(EnvOr("HOME"), ".local/share/gallop");
}
}  // namespace

std::string Application::persistentDataPath() {
    std::string path = SearchDataPath();
    if (!File::DirectoryExists(path)) File::CreateDirectories(path);
    return path;
}

void Application::SetPersistentDataPath(std::string dir) {
    fixedDataPath = std::move(dir);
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
    openedUrls.push_back(url);
    Log::Info("OpenURL: " + url);
    if (urlOpener) urlOpener(url);
}

void Application::SetUrlOpener(std::function<void(const std::string&)> opener) {
    urlOpener = std::move(opener);
}

const std::vector<std::string>& Application::OpenedUrls() {
    return openedUrls;
}

bool Application::isFocused() {
    return focused;
}

void Application::SetFocused(bool isFocused) {
    focused = isFocused;
}

void Application::SetScreenSleep(int timeoutSeconds) {
    screenSleep = timeoutSeconds;
}

int Application::ScreenSleep() {
    return screenSleep;
}

bool Application::internetReachable() {
    return reachable;
}

void Application::SetInternetReachable(bool isReachable) {
    reachable = isReachable;
}

void Application::Quit() {
    quitRequested = true;
}

bool Application::QuitRequested() {
    return quitRequested;
}

void Application::ResetForTests() {
    fixedDataPath.clear();
    urlOpener = nullptr;
    openedUrls.clear();
    focused = true;
    screenSleep = 0;
    reachable = true;
    quitRequested = false;
}
