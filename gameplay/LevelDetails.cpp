/*
 * Fills a level from a JSON object by passing each known member to its type's codec. A member left
 * out keeps the value already in out, and an unknown key is reported through ctx.
 */
#include "gameplay/LevelDetails.h"

void FieldCodec<LevelDetails>::Read(LevelDetails& out, const nlohmann::ordered_json& v, LoadContext& ctx) {
    if (!v.is_object()) ctx.Fail("a level is an object with levelTemplate and levelReward");
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (it.key() == "levelTemplate")
            FieldCodec<TemplateRef<GameObject>>::Read(out.levelTemplate, it.value(), ctx);
        else if (it.key() == "levelReward")
            FieldCodec<int32_t>::Read(out.levelReward, it.value(), ctx);
        else
            ctx.Fail("a level has no member '" + it.key() + "'");
    }
}
