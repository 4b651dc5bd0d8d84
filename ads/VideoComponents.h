#pragma once
// The elements of the house video panel, filled in the scene.

#include "ads/ComponentsRecord.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

struct VideoComponents {
    Handle<RawImage> videoTexture;  // shows the player's picture; wired in the scene only
    Handle<Text> gameNameText;      // the name shown over the video
    Handle<GameObject> Ad;          // the panel's root

    template <class B>
    void Bind(B& b) {
        b("videoTexture", videoTexture);
        b("gameNameText", gameNameText);
        b("Ad", Ad);
    }
};

template <>
struct FieldCodec<VideoComponents> {
    static void Read(VideoComponents& out, const nlohmann::ordered_json& v, LoadContext& ctx) {
        ReadComponentsRecord(out, v, ctx);
    }
};
