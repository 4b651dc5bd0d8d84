#pragma once
// How each kind of component field is read from a scene or template file. Add a specialisation
// here for a new field type; scene authors then write it like any other value.
//
//   number / bool / string    plain JSON values; enums are their integer
//   Vec2, Vec3                [x, y] / [x, y, z]
//   Color                     [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa"
//   Handle<GameObject>        "@id" (an object of the same file) or null
//   Handle<T> (a component)   "@id/Type" or "@id" (the first component of type T on it)
//   TemplateRef<T>            a template name
//   AuthoredEvent             [ { "target": "@id", "call": "Type.Operation", "arg": value } ]
//   std::vector<T>            a JSON array of T
//   records with Bind()       a JSON object, read over the field's current value

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/io/Json.h"
#include "engine/scene/AuthoredEvent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/Template.h"
#include "engine/scene/Vector.h"

namespace fieldcodec {
// Finds the object of "@id" or "@id/Type"; null for a JSON null. `type` receives the part after '/'.
GameObject* ResolveReference(const nlohmann::ordered_json& v, LoadContext& ctx, std::string* type);
float Number(const nlohmann::ordered_json& v, LoadContext& ctx);
}  // namespace fieldcodec

// Plain values and records read as the JSON binding reads them (numbers, booleans, strings, enums,
// records, optionals), with the binding's error turned into one that names file, object and field.
template <class T, class Enable = void>
struct FieldCodec {
    static void Read(T& out, const nlohmann::ordered_json& v, LoadContext& ctx) {
        try {
            JsonCodec<T>::Read(out, v, JsonPath{});
        } catch (const JsonError& e) {
            ctx.Fail(e.what());
        }
    }
};

template <>
struct FieldCodec<Vec2> {
    static void Read(Vec2& out, const nlohmann::ordered_json& v, LoadContext& ctx);
};
template <>
struct FieldCodec<Vec3> {
    static void Read(Vec3& out, const nlohmann::ordered_json& v, LoadContext& ctx);
};
template <>
struct FieldCodec<Color> {
    static void Read(Color& out, const nlohmann::ordered_json& v, LoadContext& ctx);
};
template <>
struct FieldCodec<AuthoredEvent> {
    static void Read(AuthoredEvent& out, const nlohmann::ordered_json& v, LoadContext& ctx);
};

template <>
struct FieldCodec<Handle<GameObject>> {
    static void Read(Handle<GameObject>& out, const nlohmann::ordered_json& v, LoadContext& ctx) {
        out = Handle<GameObject>(fieldcodec::ResolveReference(v, ctx, nullptr));
    }
};

template <class T>
struct FieldCodec<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void Read(Handle<T>& out, const nlohmann::ordered_json& v, LoadContext& ctx) {
        std::string type;
        GameObject* object = fieldcodec::ResolveReference(v, ctx, &type);
        if (!object) {
            out = Handle<T>();
            return;
        }
        T* found = nullptr;
        if (type.empty()) {
            found = object->GetComponent<T>();
        } else if (Component* c = object->GetComponent(type)) {
            found = dynamic_cast<T*>(c);
            if (!found) ctx.Fail("component " + type + " is not of the field's type");
        }
        if (!found) ctx.Fail("object '" + v.get<std::string>() + "' has no component of the field's type");
        out = Handle<T>(found);
    }
};

template <class T>
struct FieldCodec<TemplateRef<T>> {
    static void Read(TemplateRef<T>& out, const nlohmann::ordered_json& v, LoadContext& ctx) {
        if (v.is_null()) {
            out = TemplateRef<T>();
            return;
        }
        if (!v.is_string()) ctx.Fail("expected a template name");
        auto found = ctx.findTemplate ? ctx.findTemplate(v.get<std::string>()) : nullptr;
        if (!found) ctx.Fail("unknown template '" + v.get<std::string>() + "'");
        out = TemplateRef<T>(std::move(found));
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(std::vector<T>& out, const nlohmann::ordered_json& v, LoadContext& ctx) {
        if (!v.is_array()) ctx.Fail("expected an array");
        std::vector<T> items(v.size());
        for (size_t i = 0; i < v.size(); ++i) FieldCodec<T>::Read(items[i], v[i], ctx);
        out = std::move(items);
    }
};
