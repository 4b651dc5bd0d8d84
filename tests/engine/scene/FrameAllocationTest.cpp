// A running scene in steady state allocates nothing per frame: idle and updating objects, a routine
// that waits every frame, a pending delayed call, a raised event with handlers on components; a
// screen of widgets laid out and handed the pointer.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/backend/Platform.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/input/Input.h"
#include "engine/scene/Event.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelTransition.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIRect.h"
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
        transform().position.x += Time::deltaTime();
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

// These stay calls: inlined, GCC at -O3 pairs the malloc and free inside them with the new and
// delete expressions and takes them for mismatched.
[[gnu::noinline]] void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Every form that shares the plain delete must come from the same malloc, or a sanitizer build sees
// memory from its own new freed by ours (std::stable_sort takes its buffer with the nothrow form).
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    return operator new(size);
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept {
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

TEST_F(FrameAllocationTest, AScreenOfWidgetsIsLaidOutEveryFrameWithoutAllocating) {
    // A portrait screen: a panel easing in with portrait placements, a skinned button with an
    // icon and a bold label, a filled bar; the pointer over the button.
    auto backend = std::make_unique<HeadlessBackend>(0.02f);
    backend->SetScreenSize({720, 1280});
    Platform::SetBackend(std::move(backend));
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* panel = GameObject::Create("Panel", canvas);
    auto* place = panel->AddComponent<UIRect>();
    place->portrait = true;
    place->portraitAnchorMin = {0, 0};
    place->portraitAnchorMax = {1, 0.5f};
    panel->AddComponent<Image>()->sprite = "panel.png";
    auto* ease = panel->AddComponent<PanelTransition>();
    ease->seconds = 1;  // still easing while counted
    GameObject* button = GameObject::Create("Button", panel);
    auto* look = button->AddComponent<Image>();
    look->sprite = "button.png";
    look->sliceBorder = 32;
    button->AddComponent<Button>();
    auto* label = button->AddComponent<Text>();
    label->text = "Play";
    label->bold = true;
    GameObject::Create("Icon", button)->AddComponent<Image>()->sprite = "icon_play.png";
    auto* bar = GameObject::Create("Bar", panel)->AddComponent<Image>();
    bar->filled = true;
    Input::SetPointer({360, 1000}, false);

    for (int i = 0; i < 5; ++i) Engine::RunFrame();
    ASSERT_TRUE(UILayout::Find(button));
    counting = true;
    for (int i = 0; i < 30; ++i) Engine::RunFrame();
    counting = false;
    EXPECT_EQ(allocations.exchange(0), 0);
    EXPECT_LT(UILayout::Find(button)->alpha, 1) << "the panel was still easing in";
    Platform::SetBackend(nullptr);
    Input::Reset();
}
