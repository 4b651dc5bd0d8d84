#pragma once
// The elements of the house interstitial panel, filled in the scene.

#include "ads/ComponentsRecord.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

struct InterstitialComponents {
    Handle<RawImage> iconImage;        // the game's icon
    Handle<RawImage> featureImage;     // the game's feature picture
    Handle<Text> gameNameText;         // the game's name
    Handle<Text> gameDescriptionText;  // the game's description
    Handle<Image> closeFillBar;        // progress towards the close button unlocking, 0..1
    Handle<Button> closeButton;        // closes the panel once interactable
    Handle<GameObject> Ad;             // the panel's root

    template <class B>
    void Bind(B& b) {
        b("iconImage", iconImage);
        b("featureImage", featureImage);
        b("gameNameText", gameNameText);
        b("gameDescriptionText", gameDescriptionText);
        b("closeFillBar", closeFillBar);
        b("closeButton", closeButton);
        b("Ad", Ad);
    }
};

template <>
struct FieldCodec<InterstitialComponents> {
    static void Read(InterstitialComponents& out, const nlohmann::ordered_json& v, LoadContext& ctx) {
        ReadComponentsRecord(out, v, ctx);
    }
};
