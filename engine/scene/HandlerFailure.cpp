/*
 * Builds the log line for a handler that threw, naming its component and object only while they
 * can be reached.
 */
#include "engine/scene/HandlerFailure.h"

#include <string_view>

#include "engine/io/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

void HandlerFailure::Log(const Object::Tracker* tracker, const AddedAt& addedAt, const std::exception& e) {
    std::string name = "Handler";
    // A missing tracker, a destroyed target and a non-component all give null here, leaving plain
    // "Handler".
    if (const auto* c = dynamic_cast<const Component*>(tracker ? tracker->target : nullptr)) {
        name += " of " + c->TypeName();
        if (const GameObject* o = c->gameObject()) name += " on '" + o->name + "'";
    }
    ::Log::Error(name + " (added at " + Where(addedAt) + ") failed: " + e.what());
}

std::string HandlerFailure::Where(const AddedAt& at) {
    std::string_view file = at.file;
    size_t cut = file.rfind('/');
    // For "a/b/c.cpp" the cut moves from 3 to 1, leaving "b/c.cpp".
    if (cut != std::string_view::npos && cut > 0) cut = file.rfind('/', cut - 1);
    if (cut != std::string_view::npos) file.remove_prefix(cut + 1);
    return std::string(file) + ":" + std::to_string(at.line);
}
