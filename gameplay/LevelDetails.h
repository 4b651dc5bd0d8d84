#pragma once
// One level of the game: the template its content is made from and the reward for finishing it.

#include <cstdint>

#include "engine/scene/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"

struct LevelDetails {
    TemplateRef<GameObject> levelTemplate;  // the level's content, created when it is spawned
    int32_t levelReward = 0;                // coin reward shown on the complete panel
};

// In a scene file: { "levelTemplate": "Level0", "levelReward": 50 }.
template <>
struct FieldCodec<LevelDetails> {
    static void Read(LevelDetails& out, const nlohmann::ordered_json& v, LoadContext& ctx);
};
