#include "engine/platform/Settings.h"

#include <stdexcept>

#include "engine/io/File.h"
#include "engine/platform/Assets.h"

namespace {
nlohmann::ordered_json loaded;
nlohmann::ordered_json overrides = nlohmann::ordered_json::object();
std::string loadedPath;
bool isLoaded = false;

void EnsureLoaded() {
    if (!isLoaded) Settings::Load(Assets::PathOf("config/settings.json"));
}
}  // namespace

void Settings::Load(const std::string& path) {
    nlohmann::ordered_json parsed;
    try {
        parsed = nlohmann::ordered_json::parse(File::ReadAllText(path));
    } catch (const std::exception& e) {
        throw std::runtime_error("cannot load settings " + path + ": " + e.what());
    }
    if (!parsed.is_object()) throw std::runtime_error("settings " + path + " is not a JSON object");
    loaded = std::move(parsed);
    loadedPath = path;
    isLoaded = true;
}

const nlohmann::ordered_json* Settings::Find(std::string_view key) {
    EnsureLoaded();
    if (auto it = overrides.find(key); it != overrides.end()) return &*it;
    if (auto it = loaded.find(key); it != loaded.end()) return &*it;
    return nullptr;
}

std::string Settings::GetString(std::string_view key) {
    const auto* value = Find(key);
    if (!value) throw std::runtime_error("setting '" + std::string(key) + "' is missing in " + loadedPath);
    if (!value->is_string())
        throw std::runtime_error("setting '" + std::string(key) + "' in " + loadedPath + " is not a text");
    return value->get<std::string>();
}

void Settings::Override(std::string_view key, nlohmann::ordered_json value) {
    overrides[std::string(key)] = std::move(value);
}

void Settings::Reset() {
    loaded = nlohmann::ordered_json();
    overrides = nlohmann::ordered_json::object();
    loadedPath.clear();
    isLoaded = false;
}

const std::string& Settings::FilePath() {
    return loadedPath;
}
