/*
 * Reads a material from JSON key by key, handing each value to the codec of its type and reporting
 * any key it does not know.
 */
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>

void FieldCodec<Material>::Read(Material& out, const nlohmann::ordered_json& v, LoadContext& ctx) {
    if (!v.is_object()) ctx.Fail("expected a material object");
    // Starting from the current values leaves fields whose keys are absent as they were.
    Material m = out;
    std::string field = ctx.field;
    for (const auto& [key, value] : v.items()) {
        // Extends the field path so an error names the exact key.
        ctx.field = field + "." + key;
        if (key == "color")
            FieldCodec<Color>::Read(m.color, value, ctx);
        else if (key == "texture")
            FieldCodec<std::string>::Read(m.texture, value, ctx);
        else if (key == "textureScale")
            FieldCodec<Vec2>::Read(m.textureScale, value, ctx);
        else if (key == "textureOffset")
            FieldCodec<Vec2>::Read(m.textureOffset, value, ctx);
        else if (key == "gloss")
            FieldCodec<float>::Read(m.gloss, value, ctx);
        else
            ctx.Fail("unknown material key '" + key + "'");
    }
    ctx.field = field;
    out = m;
}
