#pragma once
// The save store: writes SaveData::Instance to SavedGame.json in the persistent data folder with a
// SHA-256 integrity hash, and reads it back, resetting the progress when the hash does not match.

#include <string>

class QWDataBase {
public:
    // Hashes the record, stores the hash in it and writes the file. A write that fails (a full disk,
    // a read-only folder) is logged and leaves the last good file; the player is told once in a note
    // until a save goes through again, and the game goes on.
    static void SaveProgress();
    // Reads the file over SaveData::Instance and checks its hash; resets on a mismatch or an
    // unreadable file (not JSON, bytes after the document, wrong types, a list longer than any save
    // of ours; kept as SavedGame.json.bad, or .bad.2, .bad.3... when earlier ones are there); writes
    // a fresh file when there is none.
    static void LoadProgress();
    // Deletes the save file if there is one.
    static void DeleteProgress();
    // The hash text: the indented JSON of the record's hash copy.
    static std::string SaveObjectJSON();
    // The integrity hash of saveContent: SHA-256 of its UTF-8 bytes as 64 lower-case hex digits.
    static std::string HashGenerator(const std::string& saveContent);

private:
    // The full path of the save file.
    static std::string GetSavePath();
};
