#pragma once
// The log line for a handler that threw: events, the ad SDK's events and widget listeners go on with
// their other handlers, and the line says which one failed, by its component and object when it has
// them and by where it was added.

#include <exception>
#include <string>

#include "engine/scene/AddedAt.h"
#include "engine/scene/Object.h"

class HandlerFailure {
public:
    // "Handler of UIController on 'Canvas' (added at gameplay/UIController.cpp:40) failed: ..."
    static void Log(const Object::Tracker* tracker, const AddedAt& addedAt, const std::exception& e);
    // "folder/File.cpp:LINE": the last two parts of the path are enough to find it.
    static std::string Where(const AddedAt& at);
};
