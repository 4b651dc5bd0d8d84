/*
 * Reads one character entry from scene JSON, handing each known member to the codec of its type.
 * Anything but an object, or an unknown key, is reported through the context; a missing member
 * leaves its field untouched.
 */
#include "gameplay/CharaxterData.h"

void FieldCodec<CharaxterData>::Read(CharaxterData& out, const nlohmann::ordered_json& v, LoadContext& ctx) {
    if (!v.is_object()) ctx.Fail("a character is an object with characterAvatar and characterObj");
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (it.key() == "characterAvatar")
            FieldCodec<Avatar>::Read(out.characterAvatar, it.value(), ctx);
        else if (it.key() == "characterObj")
            FieldCodec<Handle<GameObject>>::Read(out.characterObj, it.value(), ctx);
        else
            ctx.Fail("a character has no member '" + it.key() + "'");
    }
}
