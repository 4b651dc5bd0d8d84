// The scene-file loader on any bytes, with every component of the game registered: a bad file is a
// load error naming what is wrong, never a crash.
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>

#include "FuzzFolder.h"
#include "app/Registration.h"
#include "engine/Engine.h"
#include "engine/io/Log.h"
#include "engine/scene/SceneManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        Log::SetEcho(false);
        RegisterGame();
        return true;
    }();
    (void)ready;
    Log::Clear();
    Log::SetEcho(false);
    const std::string path = FuzzFolder() + "/Fuzz.scene.json";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<long>(size));
    SceneManager::RegisterScene("Fuzz", path);
    try {
        SceneManager::LoadSceneNow("Fuzz");
    } catch (const std::exception&) {
        // Reported to the player as the load's failure; the engine must still tear down cleanly.
    }
    Engine::Reset();
    return 0;
}
