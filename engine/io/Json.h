#pragma once
// JSON binding for plain records. A record lists its serialised members once, in declaration order:
//
//     struct LevelData {
//         bool isUnlocked = false;
//         int32_t watchedVideo = 0;
//         template <class B>
//         void Bind(B& b) {
//             b("isUnlocked", isUnlocked);
//             b("watchedVideo", watchedVideo);
//         }
//     };
//
// The same Bind serves writing and reading. Members may be bool, integers, float, double,
// std::string, enums (as their integer), records, std::vector, std::optional and std::shared_ptr of
// a record. Writing puts every member in Bind order; floats get the shortest text that reads back as
// the same float. An absent optional string is written as "", an absent optional list as [], an absent
// optional record, optional number or null shared_ptr is left out. Reading goes over an existing record:
// present keys set their member, missing keys keep it, unknown keys are ignored, and a type mismatch throws
// JsonError naming the key path ("LevelDatas[2].isUnlocked: expected boolean").

#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// A JSON text or value that does not fit the record; the message names the key path.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where a value sits in the document, as a chain of keys and indices; turned into text only on error.
struct JsonPath {
    const JsonPath* parent = nullptr;  // null at the top
    std::string_view key;              // the member name, or empty for an array element
    size_t index = 0;                  // the element index when key is empty

    // "LevelDatas[2].isUnlocked"; empty at the top.
    std::string ToString() const;
    // Throws JsonError "<path>: <what>".
    [[noreturn]] void Fail(std::string_view what) const;
};

class JsonWriter;
class JsonReader;

// A type with a `template <class B> void Bind(B&)` that names its members.
template <class T>
concept JsonRecord = std::is_class_v<T> && requires(T& t, JsonWriter& w, JsonReader& r) {
    t.Bind(w);
    t.Bind(r);
};

template <class T>
inline constexpr bool IsJsonRecord_v = JsonRecord<T>;

// How one member type is written and read. Specialised below for every supported type.
template <class T>
struct JsonCodec;

// Absent records and numbers are left out instead of written as null (so a member added later does
// not change the text of a record that never set it).
template <class T>
inline constexpr bool JsonOmitsAbsent_v = false;
template <JsonRecord R>
inline constexpr bool JsonOmitsAbsent_v<std::optional<R>> = true;
template <class N>
requires std::is_arithmetic_v<N>
inline constexpr bool JsonOmitsAbsent_v<std::optional<N>> = true;
template <JsonRecord R>
inline constexpr bool JsonOmitsAbsent_v<std::shared_ptr<R>> = true;

// Collects a record's members into a JSON object.
class JsonWriter {
public:
    explicit JsonWriter(nlohmann::ordered_json& object) : object_(object) {}

    // Writes one member under key.
    template <class T>
    void operator()(std::string_view key, const T& value) {
        if constexpr (JsonOmitsAbsent_v<T>) {
            if (!value) return;
        }
        object_[std::string(key)] = JsonCodec<T>::Write(value);
    }

private:
    nlohmann::ordered_json& object_;
};

// Reads a JSON object's keys over a record's members.
class JsonReader {
public:
    JsonReader(const nlohmann::ordered_json& object, const JsonPath& path) : object_(object), path_(path) {}

    // Reads key into value when present; leaves value alone when missing.
    template <class T>
    void operator()(std::string_view key, T& value) {
        auto it = object_.find(key);
        if (it == object_.end()) return;
        JsonCodec<T>::Read(value, *it, JsonPath{&path_, key, 0});
    }

private:
    const nlohmann::ordered_json& object_;
    const JsonPath& path_;
};

// The non-template pieces, shared by the codecs below. The Read* operations throw JsonError at path.
struct JsonScalar {
    // The float as the double whose shortest text is the float's shortest text (0.3f -> 0.3).
    static double ShortestFloat(float value);
    // A JSON boolean.
    static bool ReadBool(const nlohmann::ordered_json& v, const JsonPath& path);
    // A whole number in [min, max]; 5.0 counts, 5.5 does not.
    static int64_t ReadInteger(const nlohmann::ordered_json& v, const JsonPath& path, int64_t min,
                               int64_t max);
    // Any JSON number.
    static double ReadNumber(const nlohmann::ordered_json& v, const JsonPath& path);
    // A JSON number within float range.
    static float ReadFloat(const nlohmann::ordered_json& v, const JsonPath& path);
    // A JSON string.
    static std::string ReadString(const nlohmann::ordered_json& v, const JsonPath& path);
    // Throws unless v is an array.
    static void ExpectArray(const nlohmann::ordered_json& v, const JsonPath& path);
    // Throws unless v is an object.
    static void ExpectObject(const nlohmann::ordered_json& v, const JsonPath& path);
    // Parses text; a syntax error, trailing text or a NUL byte is a JsonError "invalid JSON: ...".
    static nlohmann::ordered_json Parse(std::string_view text);
    // The value as text: 4-space indented when pretty, else one line; bad UTF-8 is replaced.
    static std::string Dump(const nlohmann::ordered_json& value, bool pretty);
};

template <>
struct JsonCodec<bool> {
    static nlohmann::ordered_json Write(bool v) { return v; }
    static void Read(bool& out, const nlohmann::ordered_json& v, const JsonPath& p) {
        out = JsonScalar::ReadBool(v, p);
    }
};

// Whole-number members up to 64 bits (bool has its own codec).
template <class T>
concept JsonInteger = std::is_integral_v<T> && !std::is_same_v<T, bool> && sizeof(T) <= sizeof(int64_t);

// Enumerations, read and written as their underlying integer.
template <class T>
concept JsonEnum = std::is_enum_v<T>;

template <JsonInteger T>
struct JsonCodec<T> {
    static_assert(std::is_signed_v<T> || sizeof(T) < sizeof(int64_t),
                  "64-bit unsigned members are not supported");
    static nlohmann::ordered_json Write(T v) { return v; }
    static void Read(T& out, const nlohmann::ordered_json& v, const JsonPath& p) {
        constexpr auto min = static_cast<int64_t>(std::numeric_limits<T>::min());
        constexpr auto max = static_cast<int64_t>(std::numeric_limits<T>::max());
        out = static_cast<T>(JsonScalar::ReadInteger(v, p, min, max));
    }
};

template <>
struct JsonCodec<float> {
    static nlohmann::ordered_json Write(float v) { return JsonScalar::ShortestFloat(v); }
    static void Read(float& out, const nlohmann::ordered_json& v, const JsonPath& p) {
        out = JsonScalar::ReadFloat(v, p);
    }
};

template <>
struct JsonCodec<double> {
    static nlohmann::ordered_json Write(double v) { return v; }
    static void Read(double& out, const nlohmann::ordered_json& v, const JsonPath& p) {
        out = JsonScalar::ReadNumber(v, p);
    }
};

template <JsonEnum T>
struct JsonCodec<T> {
    using Underlying = std::underlying_type_t<T>;
    static nlohmann::ordered_json Write(T v) {
        return JsonCodec<Underlying>::Write(static_cast<Underlying>(v));
    }
    static void Read(T& out, const nlohmann::ordered_json& v, const JsonPath& p) {
        Underlying n{};
        JsonCodec<Underlying>::Read(n, v, p);
        out = static_cast<T>(n);
    }
};

template <>
struct JsonCodec<std::string> {
    static nlohmann::ordered_json Write(const std::string& v) { return v; }
    static void Read(std::string& out, const nlohmann::ordered_json& v, const JsonPath& p) {
        out = JsonScalar::ReadString(v, p);
    }
};

template <JsonRecord R>
struct JsonCodec<R> {
    static nlohmann::ordered_json Write(const R& record) {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        JsonWriter writer(object);
        // Bind only reads members when handed a writer, so the const_cast never changes the record.
        const_cast<R&>(record).Bind(writer);
        return object;
    }
    static void Read(R& out, const nlohmann::ordered_json& v, const JsonPath& p) {
        JsonScalar::ExpectObject(v, p);
        JsonReader reader(v, p);
        out.Bind(reader);
    }
};

template <class T>
struct JsonCodec<std::vector<T>> {
    static nlohmann::ordered_json Write(const std::vector<T>& items) {
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (const T& item : items) array.push_back(JsonCodec<T>::Write(item));
        return array;
    }
    // Elements are read into new values, so records in a list start from their defaults.
    static void Read(std::vector<T>& out, const nlohmann::ordered_json& v, const JsonPath& p) {
        JsonScalar::ExpectArray(v, p);
        std::vector<T> items(v.size());
        for (size_t i = 0; i < v.size(); ++i) JsonCodec<T>::Read(items[i], v[i], JsonPath{&p, {}, i});
        out = std::move(items);
    }
};

template <class T>
inline constexpr bool JsonIsList_v = false;
template <class T>
inline constexpr bool JsonIsList_v<std::vector<T>> = true;

// An absent text is written as "", an absent list as [], anything else absent as null.
template <class T>
struct JsonCodec<std::optional<T>> {
    static nlohmann::ordered_json Write(const std::optional<T>& v) {
        if (v) return JsonCodec<T>::Write(*v);
        if constexpr (std::is_same_v<T, std::string>) {
            return "";
        } else if constexpr (JsonIsList_v<T>) {
            return nlohmann::ordered_json::array();
        } else {
            return nullptr;
        }
    }
    static void Read(std::optional<T>& out, const nlohmann::ordered_json& v, const JsonPath& p) {
        if (v.is_null()) {
            out.reset();
            return;
        }
        if (!out) out.emplace();
        JsonCodec<T>::Read(*out, v, p);
    }
};

template <JsonRecord R>
struct JsonCodec<std::shared_ptr<R>> {
    static nlohmann::ordered_json Write(const std::shared_ptr<R>& v) {
        if (!v) return nullptr;
        return JsonCodec<R>::Write(*v);
    }
    // An existing object is read into in place, so other holders of it see the new values.
    static void Read(std::shared_ptr<R>& out, const nlohmann::ordered_json& v, const JsonPath& p) {
        if (v.is_null()) {
            out.reset();
            return;
        }
        if (!out) out = std::make_shared<R>();
        JsonCodec<R>::Read(*out, v, p);
    }
};

// The record as JSON text: indented by 4 spaces when pretty, one line otherwise. Same record, same bytes.
template <JsonRecord R>
std::string ToJson(const R& record, bool pretty = true) {
    return JsonScalar::Dump(JsonCodec<R>::Write(record), pretty);
}

// The record as a JSON value, for records nested in other formats.
template <JsonRecord R>
nlohmann::ordered_json ToJsonValue(const R& record) {
    return JsonCodec<R>::Write(record);
}

// Reads a JSON value over an existing record (see the rules above).
template <JsonRecord R>
void FromJsonValue(const nlohmann::ordered_json& value, R& record) {
    JsonCodec<R>::Read(record, value, JsonPath{});
}

// Parses text and reads it over an existing record; a parse error is a JsonError too.
template <JsonRecord R>
void FromJsonOverwrite(std::string_view text, R& record) {
    FromJsonValue(JsonScalar::Parse(text), record);
}
