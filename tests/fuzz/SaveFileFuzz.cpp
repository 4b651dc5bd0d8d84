// The save-file loader on any bytes: LoadProgress must read, verify or reset, never fail otherwise,
// and a file it then writes must load back without a reset.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzFolder.h"
#include "core/QWDataBase.h"
#include "core/SaveData.h"
#include "engine/io/File.h"
#include "engine/io/Log.h"
#include "engine/platform/Application.h"
#include "remoteconfig/GameMetaLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        Log::SetEcho(false);
        Application::SetPersistentDataPath(FuzzFolder());
        return true;
    }();
    (void)ready;
    EmptyFuzzFolder();
    Log::Clear();
    Log::SetEcho(false);
    GameMetaLoader::Instance().mainJSON.reset();
    File::WriteAllText(FuzzFolder() + "/SavedGame.json",
                       std::string(reinterpret_cast<const char*>(data), size));
    SaveData::Instance = std::make_shared<SaveData>();
    QWDataBase::LoadProgress();
    if (!SaveData::Instance || !SaveData::Instance->mainJSON) std::abort();

    // Whatever was loaded is saved and must load again as it is.
    QWDataBase::SaveProgress();
    Log::Clear();
    Log::SetEcho(false);
    SaveData::Instance = std::make_shared<SaveData>();
    QWDataBase::LoadProgress();
    for (const LogLine& line : Log::Lines())
        if (line.level == LogLevel::Warning) std::abort();  // a reset of a file the store wrote
    return 0;
}
