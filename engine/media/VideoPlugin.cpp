/*
 * Locates the video plug-in, loads it with dlopen and keeps the outcome for the rest of the run.
 * Api picks the path, from Search unless one was set, and calls Load once; later calls return the
 * stored table or null. Load can also be called directly and leaves that stored state alone.
 */
#include "engine/media/VideoPlugin.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "engine/io/Log.h"
#include "engine/media/VideoPluginApi.h"

namespace {

struct Loaded {
    bool tried = false;
    const GallopVideoApi* api = nullptr;
    std::string path;  // where to load from; empty: search beside the executable
};

Loaded& State() {
    static Loaded loaded;
    return loaded;
}

void ToLog(int level, const char* line) {
    std::string text = std::string("FFmpeg: ") + line;
    if (level == GallopVideoLogError)
        Log::Error(text);
    else
        Log::Warning(text);
}

// Beside the executable, else one folder up; the first that exists (or the first place, to name it).
std::string Search() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Without the executable's location the bare file name is returned, leaving dlopen to look in
    // the system's library paths.
    if (ec) return kGallopVideoPluginFile;
    auto beside = exe.parent_path() / kGallopVideoPluginFile;
    auto above = exe.parent_path().parent_path() / kGallopVideoPluginFile;
    // For /game/tests/run this tries /game/tests first, then /game.
    if (!std::filesystem::exists(beside, ec) && std::filesystem::exists(above, ec)) return above.string();
    return beside.string();
}

}  // namespace

const GallopVideoApi* VideoPlugin::Load(const std::string& path, std::string* error) {
    // RTLD_NOW resolves the functions at once, so a missing one fails here and not during
    // playback; RTLD_LOCAL keeps the plug-in's symbols from libraries loaded later.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        if (error) *error = dlerror();
        return nullptr;
    }
    auto entry = reinterpret_cast<GallopVideoEntryFn>(dlsym(library, kGallopVideoEntry));
    const GallopVideoApi* api = entry ? entry() : nullptr;
    // The version is compared before any function in the table is called, since another version
    // may lay the table out differently.
    if (!api || api->version != kGallopVideoApiVersion) {
        if (error) *error = path + " is not a video plug-in of this version";
        dlclose(library);
        return nullptr;
    }
    api->setLog(ToLog);
    return api;  // stays loaded for the rest of the run
}

const GallopVideoApi* VideoPlugin::Api() {
    Loaded& s = State();
    if (s.tried) return s.api;
    // Set before loading, so a failure is remembered too and the warning is logged once.
    s.tried = true;
    const std::string path = s.path.empty() ? Search() : s.path;
    std::string error;
    s.api = Load(path, &error);
    if (!s.api) Log::Warning("Video playback is unavailable: " + error);
    return s.api;
}

void VideoPlugin::SetPathForTests(std::string path) {
    State() = Loaded{false, nullptr, std::move(path)};
}
