/*
 * Binds a text label's content and look, bold weight included, to registry names.
 */
#include "engine/ui/Text.h"

#include "engine/scene/Registry.h"

void Text::Register(ClassBinder<Text>& c) {
    c.Field("text", &Text::text);
    c.Field("fontSize", &Text::fontSize);
    c.Field("color", &Text::color);
    c.Field("alignment", &Text::alignment);
    c.Field("bold", &Text::bold);
}
