/*
 * Answers settings lookups from two JSON objects, the loaded file and the overrides, with the file
 * read by the first lookup if Load has not run. GetString builds on Find and turns a missing or
 * wrongly typed value into an exception.
 */
#include "engine/platform/Settings.h"

#include <stdexcept>

#include "engine/base/ServiceSlot.h"
#include "engine/io/File.h"
#include "engine/platform/Assets.h"

namespace {
struct SettingsState {
    nlohmann::ordered_json loaded;
    nlohmann::ordered_json overrides = nlohmann::ordered_json::object();
    std::string loadedPath;
    bool isLoaded = false;
};
SettingsState& SettingsSlot() {
    return ServiceSlot<SettingsState>::Get();
}

void EnsureLoaded() {
    if (!SettingsSlot().isLoaded) Settings::Load(Assets::PathOf("config/settings.json"));
}
}  // namespace

std::unique_ptr<ServiceOwner> Settings::MakeState() {
    return ServiceSlot<SettingsState>::Make();
}

void Settings::Load(const std::string& path) {
    // Parsed into a local first, so a failed load throws with the earlier settings still in place.
    nlohmann::ordered_json parsed;
    try {
        parsed = nlohmann::ordered_json::parse(File::ReadAllText(path));
    } catch (const std::exception& e) {
        throw std::runtime_error("cannot load settings " + path + ": " + e.what());
    }
    if (!parsed.is_object()) throw std::runtime_error("settings " + path + " is not a JSON object");
    SettingsState& s = SettingsSlot();
    s.loaded = std::move(parsed);
    s.loadedPath = path;
    s.isLoaded = true;
}

const nlohmann::ordered_json* Settings::Find(std::string_view key) {
    // Runs before the overrides are looked at, so an unreadable file throws even for an overridden
    // key.
    EnsureLoaded();
    SettingsState& s = SettingsSlot();
    // The pointer leads into the stored JSON; a later Load or Override may leave it dangling, so
    // copy what must last.
    if (auto it = s.overrides.find(key); it != s.overrides.end()) return &*it;
    if (auto it = s.loaded.find(key); it != s.loaded.end()) return &*it;
    return nullptr;
}

std::string Settings::GetString(std::string_view key) {
    const auto* value = Find(key);
    const std::string& file = SettingsSlot().loadedPath;
    if (!value) throw std::runtime_error("setting '" + std::string(key) + "' is missing in " + file);
    if (!value->is_string())
        throw std::runtime_error("setting '" + std::string(key) + "' in " + file + " is not a text");
    return value->get<std::string>();
}

void Settings::Override(std::string_view key, nlohmann::ordered_json value) {
    // Kept apart from the loaded values, so an override may come before the first load and
    // outlasts later ones.
    SettingsSlot().overrides[std::string(key)] = std::move(value);
}

const std::string& Settings::FilePath() {
    return SettingsSlot().loadedPath;
}
