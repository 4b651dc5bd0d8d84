#pragma once
// Reads a record of scene references (the house-ad layouts) from a scene file: each member present
// in the JSON object is read as a field of that name would be ("@id", "@id/Type", numbers...).

#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene/FieldCodec.h"

template <class R>
void ReadComponentsRecord(R& out, const nlohmann::ordered_json& v, LoadContext& ctx) {
    if (!v.is_object()) ctx.Fail("expected an object");
    const std::string outer = ctx.field;
    auto member = [&](const char* name, auto& field) {
        auto it = v.find(name);
        if (it == v.end()) return;
        ctx.field = outer + "." + name;
        FieldCodec<std::remove_cvref_t<decltype(field)>>::Read(field, *it, ctx);
    };
    out.Bind(member);
    ctx.field = outer;
}
