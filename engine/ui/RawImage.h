#pragma once
// A rectangle showing a texture made at run time (downloaded pictures, video frames).

#include <memory>

#include "engine/scene/JoinedWhileEnabled.h"
#include "engine/scene/RegistryFwd.h"
#include "engine/scene/Vector.h"
#include "engine/ui/UILayout.h"

class Texture;

class RawImage : public JoinedWhileEnabled<RawImage, UILayout> {
public:
    std::shared_ptr<Texture> texture;  // null draws nothing but the colour
    Color color{1, 1, 1, 1};           // tint

    static void Register(ClassBinder<RawImage>& c);
};
