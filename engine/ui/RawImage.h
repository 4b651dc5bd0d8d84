#pragma once
// A rectangle showing a texture made at run time (downloaded pictures, video frames).

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Vector.h"

class Texture;

class RawImage : public Component {
public:
    std::shared_ptr<Texture> texture;  // null draws nothing but the colour
    Color color{1, 1, 1, 1};           // tint

    static void Register(ClassBinder<RawImage>& c);
};
