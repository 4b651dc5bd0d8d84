// Screen rectangles from anchors and offsets at two screen sizes, draw order, and the pointer:
// hit-testing, button presses, slider drags and on-screen controls through the frame driver.
#include <gmock/gmock.h>

#include "engine/backend/Platform.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/OnScreenButton.h"
#include "engine/ui/PanelTransition.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIRect.h"
#include "support/EngineFixture.h"

namespace {

class UILayoutTest : public EngineTest {
protected:
    GameObject* canvas = nullptr;
    HeadlessBackend* screen = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        auto backend = std::make_unique<HeadlessBackend>(0.1f);
        screen = backend.get();
        Platform::SetBackend(std::move(backend));
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();  // reference 1920 x 1080
    }
    void TearDown() override {
        Platform::SetBackend(nullptr);
        EngineTest::TearDown();
    }

    static GameObject* Element(const std::string& name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax,
                               Vec2 offsetMin = {}, Vec2 offsetMax = {}) {
        GameObject* o = GameObject::Create(name, parent);
        auto* r = o->AddComponent<UIRect>();
        r->anchorMin = anchorMin;
        r->anchorMax = anchorMax;
        r->offsetMin = offsetMin;
        r->offsetMax = offsetMax;
        return o;
    }
    static ScreenRect RectOf(const GameObject* o) {
        const UIElement* e = UILayout::Find(o);
        return e ? e->rect : ScreenRect{-1, -1, -1, -1};
    }
    static void Click(Vec2 at) {
        Input::SetPointer(at, true);
        Engine::RunFrame();
        Input::SetPointer(at, false);
        Engine::RunFrame();
    }
};

}  // namespace

TEST_F(UILayoutTest, RectanglesFollowAnchorsOffsetsAndTheScreenSize) {
    // A top bar stretched across the top 10 %, a 200 x 100 button centred 50 units above the middle,
    // and a label filling the button (no UIRect of its own).
    GameObject* bar = Element("bar", canvas, {0, 0.9f}, {1, 1});
    GameObject* button = Element("button", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {-100, 0}, {100, 100});
    GameObject* label = GameObject::Create("label", button);

    struct Case {
        Vec2 screen;
        ScreenRect bar, button;
    };
    // 1280 x 720 is 2/3 of the reference: scale 2/3. 1000 x 1000: sqrt(1000/1920 * 1000/1080).
    const float s = std::sqrt(1000.0f / 1920 * 1000.0f / 1080);
    const Case cases[] = {
        {{1280, 720}, {0, 0, 1280, 72}, {640 - 200.0f / 3, 360 - 200.0f / 3, 400.0f / 3, 200.0f / 3}},
        {{1000, 1000}, {0, 0, 1000, 100}, {500 - 100 * s, 500 - 100 * s, 200 * s, 100 * s}},
    };
    for (const Case& c : cases) {
        UILayout::Resolve(c.screen);
        ScreenRect b = RectOf(bar), btn = RectOf(button);
        EXPECT_NEAR(b.x, c.bar.x, 1e-3);
        EXPECT_NEAR(b.y, c.bar.y, 1e-3);
        EXPECT_NEAR(b.width, c.bar.width, 1e-3);
        EXPECT_NEAR(b.height, c.bar.height, 1e-3);
        EXPECT_NEAR(btn.x, c.button.x, 1e-3);
        EXPECT_NEAR(btn.y, c.button.y, 1e-3);
        EXPECT_NEAR(btn.width, c.button.width, 1e-3);
        EXPECT_NEAR(btn.height, c.button.height, 1e-3);
        EXPECT_EQ(RectOf(label), btn);
        EXPECT_NEAR(UILayout::Find(button)->scale, c.button.width / 200, 1e-5);
    }
    EXPECT_FLOAT_EQ(UILayout::ScaleFor({1920, 1080}, {1920, 1080}), 1);
    EXPECT_FLOAT_EQ(UILayout::ScaleFor({3840, 2160}, {1920, 1080}), 2);
    // Upright: 720 x 1280 is 1080 units across; a narrower phone keeps the 1080, a wide one is matched.
    EXPECT_FLOAT_EQ(UILayout::ScaleFor({720, 1280}, {1920, 1080}), 720.0f / 1080);
    EXPECT_FLOAT_EQ(UILayout::ScaleFor({1080, 2400}, {1920, 1080}), 1);
    EXPECT_FLOAT_EQ(UILayout::ScaleFor({585, 1266}, {1920, 1080}), 585.0f / 1080);
    EXPECT_NEAR(UILayout::ScaleFor({2400, 1080}, {1920, 1080}), std::sqrt(2400.0f / 1920), 1e-5);
}

TEST_F(UILayoutTest, DrawOrderIsCanvasSortOrderThenHierarchyAndSkipsInactive) {
    GameObject* a = GameObject::Create("a", canvas);
    GameObject* a1 = GameObject::Create("a1", a);
    GameObject* hidden = GameObject::Create("hidden", canvas);
    GameObject::Create("underHidden", hidden);
    hidden->SetActive(false);
    GameObject* b = GameObject::Create("b", canvas);
    GameObject* overlay = GameObject::Create("Overlay");
    overlay->AddComponent<Canvas>()->sortOrder = 5;
    GameObject* popup = GameObject::Create("popup", overlay);
    GameObject* back = GameObject::Create("Back");
    back->AddComponent<Canvas>()->sortOrder = -1;

    UILayout::Resolve({1280, 720});
    std::vector<std::string> order;
    for (const UIElement& e : UILayout::elements()) order.push_back(e.object->name);
    EXPECT_THAT(order, ::testing::ElementsAre("Back", "Canvas", "a", "a1", "b", "Overlay", "popup"));
    EXPECT_EQ(UILayout::Find(a1)->depth, 2);
    EXPECT_EQ(UILayout::Find(popup)->canvas, overlay->GetComponent<Canvas>());
    EXPECT_EQ(UILayout::Find(b)->canvas, canvas->GetComponent<Canvas>());

    overlay->SetActive(false);  // a disabled canvas leaves the list
    UILayout::Resolve({1280, 720});
    EXPECT_EQ(UILayout::Find(popup), nullptr);
}

TEST_F(UILayoutTest, HitTestFindsTheTopmostActiveInteractableElement) {
    GameObject* low = Element("low", canvas, {0, 0}, {1, 1});
    low->AddComponent<Button>();
    GameObject* high = Element("high", canvas, {0, 0}, {0.5f, 1});
    Button* highButton = high->AddComponent<Button>();
    GameObject* caption = Element("caption", high, {0, 0}, {1, 1});  // a label on top
    caption->AddComponent<Text>();

    UILayout::Resolve({1280, 720});
    auto hit = [](Vec2 p) {
        const UIElement* e = UILayout::HitTest(p);
        return e ? e->object->name : std::string("none");
    };
    EXPECT_EQ(hit({100, 100}), "high");  // the label lets the pointer through
    EXPECT_EQ(hit({1000, 100}), "low");
    EXPECT_EQ(hit({1300, 100}), "none");  // off the screen

    highButton->interactable = false;
    EXPECT_EQ(hit({100, 100}), "low");
    highButton->interactable = true;
    highButton->SetEnabled(false);
    EXPECT_EQ(hit({100, 100}), "low");
    highButton->SetEnabled(true);
    high->SetActive(false);
    UILayout::Resolve({1280, 720});
    EXPECT_EQ(hit({100, 100}), "low");
    high->SetActive(true);

    // A modal panel's image stops the pointer; other images do not.
    GameObject* panel = Element("panel", canvas, {0, 0}, {1, 1});
    Image* shade = panel->AddComponent<Image>();
    UILayout::Resolve({1280, 720});
    EXPECT_EQ(hit({100, 100}), "high");
    shade->raycastTarget = true;
    EXPECT_EQ(hit({100, 100}), "none");
}

TEST_F(UILayoutTest, APressOnAButtonClicksWhenReleasedOverIt) {
    GameObject* left = Element("left", canvas, {0, 0}, {0.5f, 1});
    GameObject* right = Element("right", canvas, {0.5f, 0}, {1, 1});
    int leftClicks = 0, rightClicks = 0;
    Button* leftButton = left->AddComponent<Button>();
    leftButton->AddListener([&] { ++leftClicks; });
    right->AddComponent<Button>()->AddListener([&] { ++rightClicks; });
    Engine::RunFrame();  // a first layout

    Click({100, 100});
    EXPECT_EQ(leftClicks, 1);
    EXPECT_EQ(rightClicks, 0);

    // A tap inside one frame still clicks.
    Input::SetPointer({900, 100}, true);
    Input::SetPointer({900, 100}, false);
    Engine::RunFrame();
    Engine::RunFrame();
    EXPECT_EQ(rightClicks, 1);

    // Pressed on the left, released on the right: no click anywhere.
    Input::SetPointer({100, 100}, true);
    Engine::RunFrame();
    EXPECT_TRUE(leftButton->pressed());
    EXPECT_EQ(leftButton->CurrentColor(), leftButton->pressedColor);
    Input::SetPointer({900, 100}, true);
    Engine::RunFrame();
    EXPECT_FALSE(leftButton->hovered());
    Input::SetPointer({900, 100}, false);
    Engine::RunFrame();
    EXPECT_EQ(leftClicks, 1);
    EXPECT_EQ(rightClicks, 1);

    // Hover without pressing.
    Input::SetPointer({100, 100}, false);
    Engine::RunFrame();
    EXPECT_TRUE(leftButton->hovered());
    EXPECT_EQ(leftButton->CurrentColor(), leftButton->highlightedColor);
    EXPECT_GT(leftButton->CurrentLighten(), 0) << "hover lightens the look";
    Input::SetPointer({100, 100}, true);
    Engine::RunFrame();
    EXPECT_EQ(leftButton->CurrentLighten(), 0) << "held, it shows pressed, not lighter";
    Input::SetPointer({100, 100}, false);
    Engine::RunFrame();
    leftButton->interactable = false;
    EXPECT_EQ(leftButton->CurrentColor(), leftButton->disabledColor);
    EXPECT_EQ(leftButton->CurrentLighten(), 0);
}

TEST_F(UILayoutTest, AnActivatedPanelFadesUpAndRisesIntoPlaceThenStays) {
    // A 400 x 200 panel in the middle with a button filling it; it eases in over 0.3 s of real time
    // from 60 units below (40 pixels at 1280 x 720).
    GameObject* panel = Element("panel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {-200, -100}, {200, 100});
    auto* ease = panel->AddComponent<PanelTransition>();
    ease->seconds = 0.3f;
    ease->slide = 60;
    GameObject* button = GameObject::Create("button", panel);
    button->AddComponent<Button>();
    panel->SetActive(false);
    Engine::RunFrame();

    const float restingY = 360 - 100 * 2.0f / 3;
    panel->SetActive(true);
    UILayout::Resolve({1280, 720});
    const UIElement* opened = UILayout::Find(button);
    ASSERT_TRUE(opened);
    EXPECT_NEAR(opened->alpha, 0, 1e-4) << "it starts transparent";
    EXPECT_NEAR(opened->rect.y, restingY + 40, 1e-3) << "and below its place";
    EXPECT_NEAR(UILayout::Find(panel)->rect.y, restingY, 1e-3) << "the panel itself stays put";
    // Pointer handling sees it where it is drawn.
    EXPECT_EQ(UILayout::HitTest({640, restingY + 40 + 2}), opened);

    float lastAlpha = 0, lastY = restingY + 40;
    for (int frame = 0; frame < 5; ++frame) {
        Engine::RunFrame();  // 0.1 s each
        const UIElement* e = UILayout::Find(button);
        ASSERT_TRUE(e);
        EXPECT_GE(e->alpha, lastAlpha);
        EXPECT_LE(e->rect.y, lastY);
        lastAlpha = e->alpha;
        lastY = e->rect.y;
    }
    EXPECT_FLOAT_EQ(lastAlpha, 1);
    EXPECT_NEAR(lastY, restingY, 1e-3);
    EXPECT_FLOAT_EQ(UILayout::Find(panel)->alpha, 1);

    // Shown again, it eases in again; a panel with no transition is at once in place and opaque.
    panel->SetActive(false);
    Engine::RunFrame();
    panel->SetActive(true);
    UILayout::Resolve({1280, 720});
    EXPECT_LT(UILayout::Find(button)->alpha, 0.5f);
    ease->SetEnabled(false);
    UILayout::Resolve({1280, 720});
    EXPECT_FLOAT_EQ(UILayout::Find(button)->alpha, 1);
    EXPECT_NEAR(UILayout::Find(button)->rect.y, restingY, 1e-3);
}

TEST_F(UILayoutTest, ASliderFollowsThePointerWhileThePressThatBeganOnItLasts) {
    GameObject* track = Element("soundSlider", canvas, {0.25f, 0.4f}, {0.75f, 0.6f});  // x 320..960 at 720p
    Slider* slider = track->AddComponent<Slider>();
    std::vector<float> seen;
    slider->AddListener([&](float v) { seen.push_back(v); });
    Engine::RunFrame();

    Input::SetPointer({480, 360}, true);
    Engine::RunFrame();
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4);
    EXPECT_TRUE(slider->dragging());
    Input::SetPointer({2000, 0}, true);  // dragged far off: held at the end
    Engine::RunFrame();
    EXPECT_FLOAT_EQ(slider->value(), 1);
    Input::SetPointer({2000, 0}, false);
    Engine::RunFrame();
    EXPECT_FALSE(slider->dragging());
    Input::SetPointer({320, 360}, false);  // moving without a press changes nothing
    Engine::RunFrame();
    EXPECT_FLOAT_EQ(slider->value(), 1);
    EXPECT_EQ(seen.size(), 2u);

    slider->interactable = false;
    Click({480, 360});
    EXPECT_FLOAT_EQ(slider->value(), 1);
}

TEST_F(UILayoutTest, OnScreenControlsHoldTheirInputWhileThePointerHoldsThem) {
    GameObject* controls = Element("playerControls", canvas, {0, 0}, {1, 0.3f});
    GameObject* jump = Element("JumpButton", controls, {0.8f, 0}, {1, 1});
    auto* jumpControl = jump->AddComponent<OnScreenButton>();
    jumpControl->button = "Jump";
    GameObject* rightPad = Element("RightButton", controls, {0.2f, 0}, {0.4f, 1});
    auto* right = rightPad->AddComponent<OnScreenButton>();
    right->axis = "Horizontal";
    right->axisValue = 1;
    Engine::RunFrame();

    Input::SetPointer({1200, 700}, true);
    Engine::RunFrame();
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(jumpControl->held());
    Engine::RunFrame();
    EXPECT_TRUE(Input::GetButton("Jump"));
    EXPECT_FALSE(Input::GetButtonDown("Jump"));

    Input::SetPointer({400, 700}, true);  // slid over to the steering pad
    Engine::RunFrame();
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    EXPECT_FALSE(jumpControl->held());
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);

    Input::SetPointer({400, 700}, false);
    Engine::RunFrame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);

    controls->SetActive(false);  // hidden controls hold nothing
    Input::SetPointer({1200, 700}, true);
    Engine::RunFrame();
    EXPECT_FALSE(Input::GetButton("Jump"));
}

TEST_F(UILayoutTest, EachFingerHoldsTheControlUnderItSoGasStaysHeldWhileSteering) {
    GameObject* controls = Element("playerControls", canvas, {0, 0}, {1, 0.3f});
    auto control = [&](const char* name, float x0, float x1, const char* axis, float value) {
        auto* c = Element(name, controls, {x0, 0}, {x1, 1})->AddComponent<OnScreenButton>();
        c->axis = axis;
        c->axisValue = value;
        return c;
    };
    OnScreenButton* left = control("LeftButton", 0, 0.2f, "Horizontal", -1);
    OnScreenButton* right = control("RightButton", 0.2f, 0.4f, "Horizontal", 1);
    OnScreenButton* gas = control("GasButton", 0.8f, 1, "Vertical", 1);
    Engine::RunFrame();
    // The backend feeds the first finger to the pointer as well, and every finger to the touches.
    auto finger = [](long id, Vec2 at, bool down) {
        if (id == 1) Input::SetPointer(at, down);
        Input::SetTouch(id, at, down);
    };

    finger(1, {1200, 700}, true);  // gas
    Engine::RunFrame();
    finger(2, {100, 700}, true);  // and steering left with another finger
    Engine::RunFrame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1);  // held once, not once per way of feeding it
    EXPECT_TRUE(gas->held() && left->held());

    finger(2, {400, 700}, true);  // slid over to the right
    Engine::RunFrame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);
    EXPECT_FALSE(left->held());

    finger(2, {400, 700}, false);  // steering lets go: gas stays held
    Engine::RunFrame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);
    EXPECT_FALSE(right->held());

    finger(2, {100, 700}, true);
    finger(1, {1200, 700}, false);  // gas lets go: steering stays held
    Engine::RunFrame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1);
    EXPECT_FALSE(gas->held());
}

TEST_F(UILayoutTest, AnElementShowsTheWidgetsThatAreActiveAndEnabledAsTheyChange) {
    GameObject* panel = Element("panel", canvas, {0.25f, 0.25f}, {0.75f, 0.75f});
    auto* back = panel->AddComponent<Image>();
    auto* front = panel->AddComponent<Image>();
    auto* rect = panel->GetComponent<UIRect>();
    auto layout = [] { UILayout::Resolve({1280, 720}); };
    auto element = [&] { return UILayout::Find(panel); };

    layout();
    ASSERT_NE(element(), nullptr);
    EXPECT_EQ(element()->image, back) << "the first image of the object";
    EXPECT_EQ(element()->text, nullptr);

    back->SetEnabled(false);
    layout();
    EXPECT_EQ(element()->image, front) << "the other image takes over";

    auto* label = panel->AddComponent<Text>();
    layout();
    EXPECT_EQ(element()->text, label) << "a widget added to a laid-out object";

    rect->SetEnabled(false);
    layout();
    EXPECT_EQ(element()->rect.width, 1280) << "without its rect it fills the canvas";

    panel->SetActive(false);
    layout();
    EXPECT_EQ(element(), nullptr);

    panel->SetActive(true);
    back->SetEnabled(true);
    rect->SetEnabled(true);
    layout();
    ASSERT_NE(element(), nullptr);
    EXPECT_EQ(element()->text, label);
    EXPECT_NE(element()->image, nullptr);
    EXPECT_EQ(element()->rect.width, 640);

    GameObject* inner = Element("inner", panel, {0, 0}, {1, 1});
    auto* nested = inner->AddComponent<Canvas>();
    nested->sortOrder = -5;
    layout();
    EXPECT_EQ(UILayout::elements().front().object, canvas) << "a canvas inside another is no root";
    EXPECT_NE(UILayout::Find(inner), nullptr);
}

// A frame lays the UI out once, pointer or not: the pointer meets the layout the last frame drew,
// made afresh only when the screen changed size or a widget came or went between frames.
TEST_F(UILayoutTest, AFrameLaysOutOnceAndThePointerMeetsWhatWasDrawn) {
    GameObject* left = Element("left", canvas, {0, 0}, {0.5f, 1});
    int clicks = 0;
    left->AddComponent<Button>()->AddListener([&] { ++clicks; });
    Engine::RunFrame();

    auto resolvesOver = [](int frames) {
        const uint64_t before = UILayout::ResolveCount();
        for (int i = 0; i < frames; ++i) Engine::RunFrame();
        return UILayout::ResolveCount() - before;
    };
    EXPECT_EQ(resolvesOver(3), 3u) << "no pointer";
    Input::SetPointer({100, 100}, false);
    EXPECT_EQ(resolvesOver(3), 3u) << "a pointer over a button";
    Input::SetPointer({100, 100}, true);
    EXPECT_EQ(resolvesOver(1), 1u) << "a press";
    Input::SetPointer({100, 100}, false);
    EXPECT_EQ(resolvesOver(1), 1u) << "its release";
    EXPECT_EQ(clicks, 1);

    // A button that appears between frames takes the next press, though no frame has drawn it yet.
    GameObject* right = Element("right", canvas, {0.5f, 0}, {1, 1});
    int rightClicks = 0;
    right->AddComponent<Button>()->AddListener([&] { ++rightClicks; });
    Click({900, 100});
    EXPECT_EQ(rightClicks, 1);

    // So does the layout of a screen that changed size: at 640 x 360, x 400 is on the right half.
    screen->SetScreenSize({640, 360});
    Click({400, 100});
    EXPECT_EQ(rightClicks, 2);
    EXPECT_EQ(clicks, 1);
}
