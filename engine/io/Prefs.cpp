#include "engine/io/Prefs.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/base/ServiceSlot.h"
#include "engine/io/File.h"
#include "engine/io/Json.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"

namespace {
struct PrefsState {
    // Keys in the order they were first set, so the file and `print prefs` read the same every run.
    nlohmann::ordered_json store = nlohmann::ordered_json::object();
    std::string folder;
};
PrefsState& PrefsSlot() {
    return ServiceSlot<PrefsState>::Get();
}

std::string StorePath() {
    return Path::Combine(PrefsSlot().folder, "prefs.json");
}

const nlohmann::ordered_json* Find(std::string_view key) {
    auto& store = PrefsSlot().store;
    auto it = store.find(key);
    return it == store.end() ? nullptr : &*it;
}

// Writes the store after a change. A folder that cannot be written (a full disk) must not stop the
// game: the store goes on in memory, and the next change writes it whole again.
void SaveChange() {
    try {
        Prefs::Save();
    } catch (const std::exception& e) {
        Log::Error(std::string("Preferences could not be written, kept in memory until the next change: ") +
                   e.what());
    }
}

// Only a change is written: a start that sets what is already there must not need the disk.
void Set(std::string_view key, nlohmann::ordered_json value) {
    auto& store = PrefsSlot().store;
    auto it = store.find(key);
    // 1 read from the file and 1 set in code are one value; 1 and 1.0 are not (the type is kept).
    if (it != store.end() && it->is_number_integer() == value.is_number_integer() && *it == value) return;
    store[std::string(key)] = std::move(value);
    SaveChange();
}

// Only the three stored types survive a reload; anything else in a hand-edited file is dropped.
bool IsStoredType(const nlohmann::ordered_json& v) {
    return v.is_number() || v.is_string();
}

// Finds where a parse fails: the byte offset after the failing token, the token and the error id.
struct ParseFailure : nlohmann::json_sax<nlohmann::ordered_json> {
    size_t position = 0;
    std::string token;
    int id = 0;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t at, const std::string& last, const nlohmann::detail::exception& e) override {
        position = at;
        token = last;
        id = e.id;
        return false;
    }
};

// The file's text as JSON. A number beyond a double's range (1e400) reads as null instead of failing
// the whole file, so only its key is lost; *repaired tells whether that happened. Other errors throw.
nlohmann::ordered_json ParseKeepingWhatReads(std::string text, bool* repaired) {
    // The parser takes a NUL for the end of the text and would ignore what follows it.
    if (text.find('\0') != std::string::npos) throw std::runtime_error("the file holds a NUL byte");
    constexpr int numberOverflow = 406;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        ParseFailure failure;
        if (nlohmann::ordered_json::sax_parse(text, &failure)) return nlohmann::ordered_json::parse(text);
        const size_t start =
            failure.token.empty() ? std::string::npos : text.rfind(failure.token, failure.position);
        if (failure.id != numberOverflow || start == std::string::npos) break;
        text.replace(start, failure.token.size(), "null");
        *repaired = true;
    }
    return nlohmann::ordered_json::parse(text);  // throws the error that stopped the repair
}

// Where the copy of a bad file went; a full disk leaves the file itself where it is.
std::string KeepAside(const std::string& path) {
    try {
        return File::KeepAside(path);
    } catch (const std::exception& e) {
        return std::string("nowhere (") + e.what() + ")";
    }
}
}  // namespace

std::unique_ptr<ServiceOwner> Prefs::MakeState() {
    return ServiceSlot<PrefsState>::Make();
}

void Prefs::Open(std::string folder) {
    auto& store = PrefsSlot().store;
    PrefsSlot().folder = std::move(folder);
    store = nlohmann::ordered_json::object();
    std::string path = StorePath();
    if (!File::Exists(path)) return;
    bool repaired = false;
    try {
        auto loaded = ParseKeepingWhatReads(File::ReadAllText(path), &repaired);
        if (!loaded.is_object()) throw std::runtime_error("not a JSON object");
        for (auto& [key, value] : loaded.items()) {
            if (IsStoredType(value)) store[key] = value;
        }
        // The next change rewrites the file without the dropped values: keep what was there.
        if (repaired)
            Log::Warning("Preference file " + path + " holds values out of range, kept as " +
                         KeepAside(path) + "; every other key is kept");
    } catch (const std::exception& e) {
        store = nlohmann::ordered_json::object();
        Log::Warning("Preference file " + path + " is unreadable, kept as " + KeepAside(path) +
                     ", starting with empty preferences: " + e.what());
    }
}

void Prefs::Close() {
    PrefsSlot() = PrefsState{};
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
    if (PrefsSlot().store.erase(std::string(key)) > 0) SaveChange();
}

void Prefs::DeleteAll() {
    auto& store = PrefsSlot().store;
    if (store.empty()) return;
    store = nlohmann::ordered_json::object();
    SaveChange();
}

void Prefs::Save() {
    if (PrefsSlot().folder.empty()) return;
    File::WriteAllText(StorePath(), JsonScalar::Dump(PrefsSlot().store, true) + "\n");
}

std::string Prefs::ToJsonText() {
    return JsonScalar::Dump(PrefsSlot().store, false);
}
