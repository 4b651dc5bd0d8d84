#pragma once
// The key-value preference store, kept as prefs.json in the persistent data folder. Each value keeps
// its type (integer, float or text); every change is written to disk at once, and only a change:
// setting the value a key already holds writes nothing. A write that fails is logged and the store
// goes on in memory; the next change writes it whole.

#include <string>
#include <string_view>

class Prefs {
public:
    // Loads folder/prefs.json; a missing file is an empty store. A file that does not read whole is
    // copied aside (prefs.json.bad, .bad.2, ...) and logged; every key that reads is kept (a value out
    // of range drops only its key), an unparsable file starts an empty store.
    static void Open(std::string folder);
    // Forgets the store and its folder (tests); until the next Open nothing is written to disk.
    static void Close();

    // True when key holds a value of any type.
    static bool HasKey(std::string_view key);
    // The integer under key; def when missing or not an integer.
    static int GetInt(std::string_view key, int def = 0);
    // Stores an integer and saves.
    static void SetInt(std::string_view key, int value);
    // The float under key (an integer is converted); def when missing or a text.
    static float GetFloat(std::string_view key, float def = 0);
    // Stores a float and saves.
    static void SetFloat(std::string_view key, float value);
    // The text under key; def when missing or not a text.
    static std::string GetString(std::string_view key, std::string_view def = "");
    // Stores a text and saves.
    static void SetString(std::string_view key, std::string_view value);
    // Removes key and saves.
    static void DeleteKey(std::string_view key);
    // Removes every key and saves.
    static void DeleteAll();
    // Writes the store to folder/prefs.json atomically (nothing before Open); throws FileError.
    static void Save();
    // The store as one line of JSON, e.g. {"Consent":1,"MainJSONVersion":3}.
    static std::string ToJsonText();
};
