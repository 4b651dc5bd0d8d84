/*
 * Throws short-lived boxes from a ring of reused scene objects. Emitting makes any missing pool
 * objects, then restarts bits at the ring's next position; Update moves and shrinks them until
 * their age reaches the lifetime. A negative age marks a free bit, and its object is switched off
 * along with it.
 */
#include "engine/render/Particles.h"

#include <algorithm>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/time/Time.h"

void Particles::Register(ClassBinder<Particles>& c) {
    c.Field("colors", &Particles::colors);
    c.Field("poolSize", &Particles::poolSize);
    c.Field("burstOnEnable", &Particles::burstOnEnable);
    c.Field("lifetime", &Particles::lifetime);
    c.Field("speed", &Particles::speed);
    c.Field("spread", &Particles::spread);
    c.Field("gravity", &Particles::gravity);
    c.Field("size", &Particles::size);
    c.Operation("Emit", &Particles::Emit);
}

float Particles::Random01() {
    seed_ = seed_ * 1664525u + 1013904223u;
    // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and below 1.
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void Particles::MakePool() {
    // The pool only grows, up to 256: lowering poolSize later removes nothing. Colours are given
    // out at creation, so later changes reach new bits only.
    const int n = std::clamp(poolSize, 0, 256);
    for (int i = static_cast<int>(bits_.size()); i < n; ++i) {
        GameObject* o = GameObject::Create(gameObject()->name + "Bit");
        auto* mesh = o->AddComponent<MeshRenderer>();
        mesh->mesh = "box";
        if (!colors.empty()) mesh->material.color = colors[i % colors.size()];
        o->SetActive(false);
        bits_.push_back({Handle<GameObject>(o), {}, -1});
    }
}

void Particles::OnEnable() {
    if (burstOnEnable > 0) Emit(burstOnEnable);
}

void Particles::OnDisable() {
    // The bits are separate objects in the world, so disabling the emitter would not hide them by
    // itself.
    for (Bit& bit : bits_) {
        bit.age = -1;
        if (GameObject* o = bit.object.Get()) o->SetActive(false);
    }
}

void Particles::Emit(int count) {
    EmitAt(transform().worldPosition(), count);
}

void Particles::EmitAt(const Vec3& from, int count) {
    MakePool();
    // An empty pool would also make the modulo below divide by zero.
    if (bits_.empty()) return;
    for (int k = 0; k < count; ++k) {
        Bit& bit = bits_[next_];
        // Moves on even if the bit is still flying, so a burst larger than the pool restarts its
        // earliest bits.
        next_ = (next_ + 1) % bits_.size();
        GameObject* o = bit.object.Get();
        if (!o) continue;
        const float sx = (Random01() * 2 - 1) * spread, sz = (Random01() * 2 - 1) * spread;
        const float up = 0.5f + 0.5f * Random01();
        bit.velocity = Vec3{sx, up, sz} * speed;
        bit.age = 0;
        o->transform.position = from;
        o->transform.rotation = {Random01() * 360, Random01() * 360, 0};
        o->transform.scale = {size, size, size};
        o->SetActive(true);
    }
}

void Particles::Update() {
    const float dt = Time::deltaTime;
    if (dt <= 0) return;
    for (Bit& bit : bits_) {
        if (bit.age < 0) continue;
        GameObject* o = bit.object.Get();
        bit.age += dt;
        if (!o || bit.age >= lifetime) {
            bit.age = -1;
            if (o) o->SetActive(false);
            continue;
        }
        bit.velocity.y -= gravity * dt;
        Transform& t = o->transform;
        t.position = t.position + bit.velocity * dt;
        // Stops bits at a fixed world height of 0.02, whatever ground is below.
        t.position.y = std::max(t.position.y, 0.02f);
        // Age is below lifetime here, so the division is by a positive number. Size 0.12 at age
        // 0.2 of 0.8 gives 0.09.
        const float left = size * (1 - bit.age / lifetime);
        t.scale = {left, left, left};
    }
}

int Particles::alive() const {
    return static_cast<int>(
        std::count_if(bits_.begin(), bits_.end(), [](const Bit& b) { return b.age >= 0; }));
}

void Particles::OnDestroy() {
    for (Bit& bit : bits_)
        if (GameObject* o = bit.object.Get()) Destroy(o);
    bits_.clear();
}
