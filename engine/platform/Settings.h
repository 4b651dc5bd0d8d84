#pragma once
// The game's settings file (assets/config/settings.json): web addresses, names, the version string.
// Loaded on first use from the asset folder unless Load named another file.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

class ServiceOwner;

class Settings {
public:
    // Reads the settings file at path; throws naming the file when it is missing or not a JSON object.
    static void Load(const std::string& path);
    // The value under key (an override wins), or null when there is none.
    static const nlohmann::ordered_json* Find(std::string_view key);
    // The text under key; throws naming the key and the file when missing or not a text.
    static std::string GetString(std::string_view key);
    // Replaces key's value for the rest of the run, e.g. mainJsonFileUrl from --config-url.
    static void Override(std::string_view key, nlohmann::ordered_json value);
    // The file the settings came from ("" before the first load).
    static const std::string& FilePath();
    // The settings as the engine context holds them: nothing loaded, no overrides.
    static std::unique_ptr<ServiceOwner> MakeState();
};
