#pragma once
// One selectable horse model: its rig description and its object.

#include "engine/scene/FieldCodec.h"
#include "engine/scene/Handle.h"
#include "packages/horse/Avatar.h"

struct CharaxterData {
    Avatar characterAvatar;           // the rig the animator uses for this model
    Handle<GameObject> characterObj;  // the model's object
};

// In a scene file: { "characterAvatar": { ...rig... }, "characterObj": "@horse0" }.
template <>
struct FieldCodec<CharaxterData> {
    static void Read(CharaxterData& out, const nlohmann::ordered_json& v, LoadContext& ctx);
};
