#include "core/QWDataBase.h"

#include <memory>

#include "core/SaveData.h"
#include "engine/io/File.h"
#include "engine/io/Json.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "engine/io/Sha256.h"
#include "engine/platform/Application.h"

namespace {
SaveData& Record() {
    if (!SaveData::Instance) throw std::logic_error("SaveData::Instance is not set");
    return *SaveData::Instance;
}
}  // namespace

void QWDataBase::SaveProgress() {
    std::string hash = HashGenerator(SaveObjectJSON());
    Record().hashOfSaveData = hash;
    std::string text = ToJson(Record());
    Log::Info(text);
    File::WriteAllText(GetSavePath(), text);
}

void QWDataBase::LoadProgress() {
    std::string path = GetSavePath();
    if (!File::Exists(path)) {
        SaveProgress();
        return;
    }
    std::string text = File::ReadAllText(path);
    bool readable = true;
    try {
        FromJsonOverwrite(text, Record());
        // A document given as null would leave the game without one; no save of ours holds that.
        if (!Record().mainJSON) throw JsonError("mainJSON: expected object");
    } catch (const JsonError&) {
        // Keep what could not be read, so a player's progress is never silently lost.
        readable = false;
        // Beside the earlier ones (SavedGame.json.bad, .bad.2, ...), none replaced.
        File::KeepAside(path);
    }
    if (!readable || HashGenerator(SaveObjectJSON()) != Record().hashOfSaveData) {
        SaveData::Instance = std::make_shared<SaveData>();
        DeleteProgress();
        SaveProgress();
        Log::Warning("Save file modification detected, Resetting your progress !");
    }
    Log::Info("Game save file successfully loaded from: " + path);
}

void QWDataBase::DeleteProgress() {
    std::string path = GetSavePath();
    if (File::Exists(path)) File::Delete(path);
}

std::string QWDataBase::SaveObjectJSON() {
    return ToJson(Record().SaveObjectCreator());
}

std::string QWDataBase::HashGenerator(const std::string& saveContent) {
    // std::string already holds the text's UTF-8 bytes; nothing else enters the digest.
    return Sha256::HexDigest(saveContent);
}

std::string QWDataBase::GetSavePath() {
    return Path::Combine(Application::persistentDataPath(), "SavedGame.json");
}
