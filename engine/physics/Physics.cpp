#include "engine/physics/Physics.h"

#include <vector>

#include "engine/io/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace {
struct Contact {
    Handle<Collider> a, b;
};
std::vector<Contact> contacts;

void Deliver(Collider& self, Collider& other) {
    GameObject* o = self.gameObject();
    for (size_t i = 0; i < o->components().size(); ++i) {
        Component* c = o->components()[i].get();
        if (c->isActiveAndEnabled()) {
            try {
                c->OnTriggerEnter(other);
            } catch (const std::exception& e) {
                Log::Error(c->TypeName() + ".OnTriggerEnter on '" + o->name + "' failed: " + e.what());
            }
        }
        if (!self.isActiveAndEnabled() || !other.isActiveAndEnabled()) return;
    }
}
}  // namespace

void Collider::Register(ClassBinder<Collider>& c) {
    c.Field("isTrigger", &Collider::isTrigger);
    c.Field("size", &Collider::size);
}

void Physics::ReportTrigger(Collider& a, Collider& b) {
    contacts.push_back({Handle<Collider>(&a), Handle<Collider>(&b)});
}

void Physics::DeliverContacts() {
    auto batch = std::move(contacts);
    contacts.clear();
    for (auto& contact : batch) {
        Collider* a = contact.a.Get();
        Collider* b = contact.b.Get();
        if (!a || !b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
        Deliver(*a, *b);
        if (a->isActiveAndEnabled() && b->isActiveAndEnabled()) Deliver(*b, *a);
    }
}

void Physics::Clear() {
    contacts.clear();
}
