// A running scene in steady state allocates nothing per frame: idle and updating objects, a routine
// that waits every frame, a pending delayed call, a raised event with handlers on components.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/scene/Event.h"
#include "engine/scene/Registry.h"
#include "support/EngineFixture.h"

namespace {

// Counts every allocation of the program while `counting` is on. Replacing the global operator
// new is program-wide; only this test switches the count on.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

class Idle : public Component {
public:
    static void Register(ClassBinder<Idle>&) {}
};

class Mover : public Component {
public:
    static inline Event tick;  // raised by the first mover every frame
    bool raises = false;
    int heard = 0;

    static void Register(ClassBinder<Mover>&) {}
    void Start() override { tick.Add(this, &Mover::Hear); }
    void Update() override {
        transform().position.x += Time::deltaTime;
        if (raises) tick.Raise();
    }
    void OnDisable() override { tick.Remove(this, &Mover::Hear); }
    void Hear() { ++heard; }
};

class Blinker : public Component {
public:
    int blinks = 0;
    static void Register(ClassBinder<Blinker>& c) { c.Operation("Blink", &Blinker::Blink); }
    void Start() override {
        StartRoutine(Blink());
        Invoke("Blink", 1000.0f);  // pending for the whole test
    }

private:
    Routine Blink() {
        for (;;) {
            ++blinks;
            co_await NextFrame();
            co_await WaitSeconds(0.05f);
        }
    }
};

using FrameAllocationTest = EngineTest;

}  // namespace

void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Every form that shares the plain delete must come from the same malloc, or a sanitizer build sees
// memory from its own new freed by ours (std::stable_sort takes its buffer with the nothrow form).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

TEST_F(FrameAllocationTest, ASteadyFrameAllocatesNothing) {
    RegisterComponent<Idle>("Idle");
    RegisterComponent<Mover>("Mover");
    RegisterComponent<Blinker>("Blinker");
    GameObject* root = GameObject::Create("Root");
    Mover* first = nullptr;
    for (int i = 0; i < 200; ++i) {
        GameObject* o = GameObject::Create("Object" + std::to_string(i), i % 2 ? root : nullptr);
        o->AddComponent<Idle>();
        if (i % 4 == 0) {
            Mover* m = o->AddComponent<Mover>();
            if (!first) first = m;
        }
        if (i == 7) o->SetActive(false);  // an inactive object among them
    }
    first->raises = true;
    Blinker* blinker = GameObject::Create("Blinker")->AddComponent<Blinker>();

    counting = true;
    auto seen = std::make_unique<int>(1);  // the counter itself works
    counting = false;
    ASSERT_EQ(allocations.exchange(0), 1);

    Frames(10, 0.02f);  // first frames: Start, the client's first poll, buffers grow to size
    const int blinksBefore = blinker->blinks;
    const int heardBefore = first->heard;
    counting = true;
    Frames(100, 0.02f);
    counting = false;

    EXPECT_EQ(allocations.load(), 0);
    EXPECT_GT(blinker->blinks, blinksBefore) << "the routine kept running";
    EXPECT_EQ(first->heard - heardBefore, 100) << "the event was raised every frame";
    Mover::tick.Clear();
}
