#include "engine/EngineComponents.h"

#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"

void RegisterEngineComponents() {
    RegisterComponent<UIRect>("UIRect");
    RegisterComponent<Canvas>("Canvas");
    RegisterComponent<Text>("Text");
    RegisterComponent<Image>("Image");
    RegisterComponent<RawImage>("RawImage");
    RegisterComponent<Button>("Button");
    RegisterComponent<Slider>("Slider");
    RegisterComponent<Collider>("Collider");
}
