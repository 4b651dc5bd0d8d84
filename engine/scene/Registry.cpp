/*
 * Keeps one TypeInfo per registered name and finds it by name or by C++ type. The name map owns
 * the entries and the type map points at them, so Add must keep the two in step.
 */
#include "engine/scene/Registry.h"

#include <map>

namespace {
std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>>& ByName() {
    static std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> m;
    return m;
}
std::map<std::type_index, TypeInfo*>& ByType() {
    static std::map<std::type_index, TypeInfo*> m;
    return m;
}
}  // namespace

// A linear search; the pointer leads into the vector, so it holds only until the fields change.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view op) const {
    for (const auto& o : operations)
        if (o.name == op) return &o;
    return nullptr;
}

TypeInfo& Registry::Add(std::string name, std::type_index type) {
    auto& slot = ByName()[name];
    if (slot) {
        // Re-registering (tests do) refreshes the entry in place, so pointers to it stay valid.
        ByType().erase(slot->type);
        // The binder appends, so without clearing, a second registration would list each field and
        // operation twice.
        slot->fields.clear();
        slot->operations.clear();
    } else {
        slot = std::make_unique<TypeInfo>();
    }
    slot->name = std::move(name);
    slot->type = type;
    ByType()[type] = slot.get();
    return *slot;
}

const TypeInfo* Registry::Find(std::string_view name) {
    auto it = ByName().find(name);
    return it == ByName().end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::Find(std::type_index type) {
    auto it = ByType().find(type);
    return it == ByType().end() ? nullptr : it->second;
}
