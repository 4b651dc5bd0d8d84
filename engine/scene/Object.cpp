/*
 * Numbers objects from 1 and clears their tracker on destruction.
 */
#include "engine/scene/Object.h"

namespace {
uint64_t nextId = 1;
}

Object::Object() : id_(nextId++), tracker_(std::make_shared<Tracker>(Tracker{this})) {}

Object::~Object() {
    tracker_->target = nullptr;
}
