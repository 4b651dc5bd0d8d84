#pragma once
// Small bursts of flying bits drawn as little boxes: dust kicked up by hooves, a coin's sparkle,
// confetti. Emit(n) sends n bits from this object's place, up and outwards at about `speed`, falling
// under `gravity` and shrinking to nothing over `lifetime`. The bits are a fixed pool of plain scene
// objects with a MeshRenderer each (so any renderer draws them, and those of one colour batch
// together), loose in the world so they stay where they were thrown as the emitter moves on.

#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RegistryFwd.h"
#include "engine/scene/Vector.h"

class Particles : public Component {
public:
    std::vector<Color> colors{{1, 1, 1, 1}};  // each bit takes the next
    int poolSize = 24;                        // bits alive at most
    int burstOnEnable = 0;                    // emitted each time the object is enabled
    float lifetime = 0.8f;                    // seconds of game time
    float speed = 3;                          // metres a second at the start
    float spread = 0.6f;                      // sideways share of the start speed
    float gravity = 6;                        // metres a second, per second
    float size = 0.12f;                       // metres across at the start

    void OnEnable() override;
    void OnDisable() override;  // the bits in flight go with it
    void Update() override;
    void OnDestroy() override;

    void Emit(int count);                       // from this object's place
    void EmitAt(const Vec3& world, int count);  // from a point in the world
    int alive() const;                          // bits in flight now

    static void Register(ClassBinder<Particles>& c);

private:
    struct Bit {
        Handle<GameObject> object;
        Vec3 velocity;
        float age = -1;  // < 0: free
    };
    float Random01();
    void MakePool();

    std::vector<Bit> bits_;
    size_t next_ = 0;
    uint32_t seed_ = 0x9e3779b9u;  // its own sequence: the game's random numbers stay untouched
};
