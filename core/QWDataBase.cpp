#include "core/QWDataBase.h"

#include <algorithm>
#include <cerrno>
#include <initializer_list>
#include <memory>

#include "core/Note.h"
#include "core/SaveData.h"
#include "engine/Engine.h"
#include "engine/io/File.h"
#include "engine/io/Json.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "engine/io/Sha256.h"
#include "engine/platform/Application.h"

namespace {
// No save of this game holds more than a handful of levels and horses (or promoted games); a list
// longer than this was not written by it, and taken whole it would be rewritten at every save.
constexpr size_t kMaxListEntries = 4096;

// The player has been told that the game cannot save: set by a failed save, cleared by a good one.
bool playerTold = false;
[[maybe_unused]] const bool forgetsTellingOnReset = (Engine::OnReset([] { playerTold = false; }), true);

SaveData& Record() {
    if (!SaveData::Instance) throw std::logic_error("SaveData::Instance is not set");
    return *SaveData::Instance;
}

// What the player reads after "Progress could not be saved: ".
std::string Reason(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return "the disk is full";
        case EROFS:
        case EACCES:
        case EPERM:
            return "the data folder is read-only";
        default:
            return "the data folder cannot be written";
    }
}

// Throws JsonError when a list of the document is longer than any save of ours.
void RefuseLongLists(const nlohmann::ordered_json& document) {
    const std::initializer_list<nlohmann::ordered_json::json_pointer> lists = {
        nlohmann::ordered_json::json_pointer("/PlayersData"),
        nlohmann::ordered_json::json_pointer("/LevelDatas"),
        nlohmann::ordered_json::json_pointer("/mainJSON/games")};
    for (const auto& at : lists) {
        if (!document.contains(at)) continue;
        const auto& list = document.at(at);
        if (!list.is_array() || list.size() <= kMaxListEntries) continue;
        std::string name = at.to_string().substr(1);  // "mainJSON/games" named as the reader does
        std::replace(name.begin(), name.end(), '/', '.');
        throw JsonError(name + ": " + std::to_string(list.size()) + " entries, more than the " +
                        std::to_string(kMaxListEntries) + " a save can hold");
    }
}
}  // namespace

void QWDataBase::SaveProgress() {
    std::string hash = HashGenerator(SaveObjectJSON());
    Record().hashOfSaveData = hash;
    std::string text = ToJson(Record());
    Log::Debug(text);
    try {
        File::WriteAllText(GetSavePath(), text);
    } catch (const FileError& e) {
        // A full or read-only folder must not stop the game: the last good file stays, the record
        // goes on in memory, and the next save tries again. The player hears of it once.
        Log::Error(std::string("Could not save the game, the previous save file is kept: ") + e.what());
        if (!playerTold) Note::Show("Progress could not be saved: " + Reason(e.error()));
        playerTold = true;
        return;
    }
    playerTold = false;
}

void QWDataBase::LoadProgress() {
    std::string path = GetSavePath();
    if (!File::Exists(path)) {
        SaveProgress();
        return;
    }
    std::string text = File::ReadAllText(path);
    bool readable = true;
    bool keptAside = true;
    try {
        nlohmann::ordered_json document = JsonScalar::Parse(text);
        RefuseLongLists(document);
        FromJsonValue(document, Record());
        // A document given as null would leave the game without one; no save of ours holds that.
        if (!Record().mainJSON) throw JsonError("mainJSON: expected object");
    } catch (const JsonError& e) {
        // Keep what could not be read, so a player's progress is never silently lost.
        readable = false;
        try {
            // Beside the earlier ones (SavedGame.json.bad, .bad.2, ...), none replaced.
            Log::Warning("The save file is unreadable (" + std::string(e.what()) + "), kept as " +
                         File::KeepAside(path));
        } catch (const FileError& copyError) {
            // No room for the copy: the file itself stays until a save can replace it.
            keptAside = false;
            Log::Error("The save file is unreadable (" + std::string(e.what()) +
                       ") and could not be kept aside: " + copyError.what());
        }
    }
    if (!readable || HashGenerator(SaveObjectJSON()) != Record().hashOfSaveData) {
        SaveData::Instance = std::make_shared<SaveData>();
        if (keptAside) DeleteProgress();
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
