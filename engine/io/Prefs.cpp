#include "engine/io/Prefs.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/io/File.h"
#include "engine/io/Json.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"

namespace {
// Keys in the order they were first set, so the file and `print prefs` read the same every run.
nlohmann::ordered_json store = nlohmann::ordered_json::object();
std::string storeFolder;

std::string StorePath() {
    return Path::Combine(storeFolder, "prefs.json");
}

const nlohmann::ordered_json* Find(std::string_view key) {
    auto it = store.find(key);
    return it == store.end() ? nullptr : &*it;
}

void Set(std::string_view key, nlohmann::ordered_json value) {
    store[std::string(key)] = std::move(value);
    Prefs::Save();
}

// Only the three stored types survive a reload; anything else in a hand-edited file is dropped.
bool IsStoredType(const nlohmann::ordered_json& v) {
    return v.is_number() || v.is_string();
}
}  // namespace

void Prefs::Open(std::string folder) {
    storeFolder = std::move(folder);
    store = nlohmann::ordered_json::object();
    std::string path = StorePath();
    if (!File::Exists(path)) return;
    try {
        auto loaded = nlohmann::ordered_json::parse(File::ReadAllText(path));
        if (!loaded.is_object()) throw std::runtime_error("not a JSON object");
        for (auto& [key, value] : loaded.items()) {
            if (IsStoredType(value)) store[key] = value;
        }
    } catch (const std::exception& e) {
        Log::Warning("Preference file " + path +
                     " is unreadable, starting with empty preferences: " + e.what());
        store = nlohmann::ordered_json::object();
    }
}

void Prefs::Close() {
    storeFolder.clear();
    store = nlohmann::ordered_json::object();
}

bool Prefs::HasKey(std::string_view key) {
    return Find(key) != nullptr;
}

int Prefs::GetInt(std::string_view key, int def) {
    const auto* v = Find(key);
    if (!v || !v->is_number_integer()) return def;
    // A hand-edited value beyond int's range is not an int this store could have written.
    if (v->is_number_unsigned())
        return v->get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX) ? v->get<int>() : def;
    auto n = v->get<int64_t>();
    return n >= INT32_MIN && n <= INT32_MAX ? static_cast<int>(n) : def;
}

void Prefs::SetInt(std::string_view key, int value) {
    Set(key, value);
}

float Prefs::GetFloat(std::string_view key, float def) {
    const auto* v = Find(key);
    return v && v->is_number() ? v->get<float>() : def;
}

void Prefs::SetFloat(std::string_view key, float value) {
    // Stored as a JSON float even when whole (1.0), so the type survives the reload.
    Set(key, nlohmann::ordered_json(JsonScalar::ShortestFloat(value)));
}

std::string Prefs::GetString(std::string_view key, std::string_view def) {
    const auto* v = Find(key);
    return v && v->is_string() ? v->get<std::string>() : std::string(def);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

void Prefs::DeleteKey(std::string_view key) {
    store.erase(std::string(key));
    Save();
}

void Prefs::DeleteAll() {
    store = nlohmann::ordered_json::object();
    Save();
}

void Prefs::Save() {
    if (storeFolder.empty()) return;
    File::WriteAllText(StorePath(), JsonScalar::Dump(store, true) + "\n");
}

std::string Prefs::ToJsonText() {
    return JsonScalar::Dump(store, false);
}
