#pragma once
// The elements of one layout of the house banner, filled in the scene.

#include "ads/ComponentsRecord.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

struct BannerComponents {
    Handle<RawImage> iconImage;        // the game's icon
    Handle<Text> gameNameText;         // the game's name
    Handle<Text> gameDescriptionText;  // the game's description
    Handle<GameObject> bannerAD;       // the layout's root; active while this layout shows

    template <class B>
    void Bind(B& b) {
        b("iconImage", iconImage);
        b("gameNameText", gameNameText);
        b("gameDescriptionText", gameDescriptionText);
        b("bannerAD", bannerAD);
    }
};

template <>
struct FieldCodec<BannerComponents> {
    static void Read(BannerComponents& out, const nlohmann::ordered_json& v, LoadContext& ctx) {
        ReadComponentsRecord(out, v, ctx);
    }
};
