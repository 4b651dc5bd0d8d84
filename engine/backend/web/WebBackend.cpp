#include "engine/backend/web/WebBackend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/Engine.h"
#include "engine/backend/gl/FrameRenderer.h"
#include "engine/backend/headless/RecordingAudioOut.h"
#include "engine/backend/openal/OpenAlAudioOut.h"
#include "engine/backend/web/WebAdOverlay.h"
#include "engine/backend/web/WebInput.h"
#include "engine/io/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Share.h"

namespace {

constexpr float maxFrameSeconds = 0.1f;

// The drawing buffer's pixels per CSS pixel at most: a phone at 3 would have the GPU (or a software
// GL) fill nine pixels for each one the player can tell apart from its neighbours; the browser
// scales the canvas up to its box.
constexpr double maxPixelRatio = 1.5;

// The page may ask for another cap (?ratio=N), and for multisampling or none (?msaa=1, ?msaa=0)
// instead of the backend's choice (-1).
// clang-format off
EM_JS(double, PagePixelRatio, (), { return Module['maxPixelRatio'] || 0; });
EM_JS(int, PageMultisample, (), {
    var m = Module['multisample'];
    return m === undefined ? -1 : m ? 1 : 0;
});

// The name of what draws the page's WebGL (the GPU, or the software rasteriser the browser falls
// back to), asked of a context of its own: the canvas's context is made once, with its sampling.
EM_JS(void, GlRenderer, (char* out, int size), {
    var name = "";
    try {
        var gl = document.createElement('canvas').getContext('webgl2');
        if (gl) {
            var info = gl.getExtension('WEBGL_debug_renderer_info');
            name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
            var lose = gl.getExtension('WEBGL_lose_context');
            if (lose) lose.loseContext();
        }
    } catch (e) {
    }
    stringToUTF8(name, out, size);
});
// clang-format on

// Multisampling on a software rasteriser (the browser's SwiftShader where it trusts no GPU, Mesa's
// llvmpipe) costs by the triangle, not by the pixel: four samples double the time SwiftShader takes
// to draw the busiest level, in a buffer of any size. A GPU resolves them on the chip for next to
// nothing, so it keeps them.
bool Multisampled(std::string* renderer) {
    if (int asked = PageMultisample(); asked >= 0) return asked == 1;
    char name[256] = {};
    GlRenderer(name, sizeof name);
    *renderer = name;
    for (const char* software : {"SwiftShader", "llvmpipe", "softpipe", "Software"})
        if (renderer->find(software) != std::string::npos) return false;
    return true;
}

std::vector<double> frameMilliseconds;  // what the latest frames took, oldest first
int drawCalls = 0;                      // of the latest frame, the world's and the UI's

// A new tab for the address (no opener, so the game's page stays its own).
// clang-format off
EM_JS(void, OpenInTab, (const char* url), { window.open(UTF8ToString(url), '_blank', 'noopener'); });
// clang-format on

// The Web Share API where the browser has it, else the clipboard.
// clang-format off
EM_JS(void, ShareText, (const char* title, const char* text), {
    var t = UTF8ToString(text);
    if (navigator.share) {
        navigator.share({title : UTF8ToString(title), text : t}).catch(function(e) {});
        // clang-format on
    } else if (navigator.clipboard) {
        navigator.clipboard.writeText(t).catch(
            function(e) { console.warn('share: clipboard refused: ' + e); });
    }
});

// A page's audio starts suspended until the player does something: resumed from the events that
// count as that (a touch's end, a click, a key; not a touch's start).
// clang-format off
EM_JS(void, ResumeAudio, (), {
    if (typeof AL == 'undefined' || !AL.currentCtx || !AL.currentCtx.audioCtx) return;
    var audio = AL.currentCtx.audioCtx;
    if (audio.state != 'running') audio.resume().catch(function(e) {});
});
// clang-format on

}  // namespace

// clang-format off
EM_JS(void, MarkPageTime, (const char* name), { performance.mark(UTF8ToString(name)); });
// clang-format on

struct WebBackend::Impl {
    std::string canvas;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    WebInput input;
    std::unique_ptr<FrameRenderer> renderer;  // the shared GL renderer, on the page's WebGL 2 context
    WebAdOverlay adOverlay;
    bool adUpLastFrame = false;
    std::unique_ptr<AudioOut> audio;  // OpenAL over Web Audio, or silence where the page has none
    std::function<void(bool)> onHidden;
    int width = 1, height = 1;  // backing pixels
    float pixelsPerCss = 1;     // backing pixels per CSS pixel
    double lastFrame = 0;       // ms
    bool resized = true;        // refit the canvas at the next frame

    void Fit();
    float Ratio() const { return pixelsPerCss; }
};

void WebBackend::Impl::Fit() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(canvas.c_str(), &cssWidth, &cssHeight);
    const double cap = PagePixelRatio() > 0 ? PagePixelRatio() : maxPixelRatio;
    const double dpr = std::min(emscripten_get_device_pixel_ratio(), cap);
    width = std::max(1, static_cast<int>(std::lround(cssWidth * dpr)));
    height = std::max(1, static_cast<int>(std::lround(cssHeight * dpr)));
    pixelsPerCss = cssWidth > 0 ? static_cast<float>(width / cssWidth) : 1.0f;
    emscripten_set_canvas_element_size(canvas.c_str(), width, height);
    resized = false;
}

namespace {

WebBackend::Impl& ImplOf(void* user) {
    return *static_cast<WebBackend::Impl*>(user);
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
    auto& impl = ImplOf(user);
    if (impl.adOverlay.up() && type == EMSCRIPTEN_EVENT_KEYDOWN && !e->repeat &&
        std::string_view(e->code) == "Escape") {
        impl.adOverlay.Close();
        return EM_TRUE;
    }
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) ResumeAudio();
    impl.input.Key(e->code, type == EMSCRIPTEN_EVENT_KEYDOWN);
    // The page's own keys (reload, dev tools) stay the browser's; the game's do not scroll the page.
    std::string_view code = e->code;
    return code.starts_with("Arrow") || code == "Space" || code == "Escape";
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    auto& impl = ImplOf(user);
    Vec2 at{static_cast<float>(e->targetX), static_cast<float>(e->targetY)};
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        impl.input.MouseMove(at, impl.Ratio());
    } else if (e->button == 0) {
        if (type == EMSCRIPTEN_EVENT_MOUSEUP) ResumeAudio();
        impl.input.Mouse(at, type == EMSCRIPTEN_EVENT_MOUSEDOWN, impl.Ratio());
    }
    return EM_TRUE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto& impl = ImplOf(user);
    const bool down = type == EMSCRIPTEN_EVENT_TOUCHSTART || type == EMSCRIPTEN_EVENT_TOUCHMOVE;
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) ResumeAudio();
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        impl.input.Touch(t.identifier, {static_cast<float>(t.targetX), static_cast<float>(t.targetY)}, down,
                         impl.Ratio());
    }
    return EM_TRUE;  // no emulated mouse events after the touch
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* user) {
    ImplOf(user).resized = true;
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    auto& impl = ImplOf(user);
    if (e->hidden) impl.input.ReleaseAll();
    if (Application::isFocused() == static_cast<bool>(e->hidden)) Engine::SetFocus(!e->hidden);
    if (impl.onHidden) impl.onHidden(e->hidden);
    return EM_FALSE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* user) {
    auto& impl = ImplOf(user);
    const bool gained = type == EMSCRIPTEN_EVENT_FOCUS;
    if (!gained) impl.input.ReleaseAll();
    if (gained != Application::isFocused()) Engine::SetFocus(gained);
    return EM_FALSE;
}

}  // namespace

WebBackend::WebBackend(std::string canvas) : impl_(std::make_unique<Impl>()) {
    Impl& impl = *impl_;
    impl.canvas = std::move(canvas);
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    std::string renderer;
    const bool multisampled = Multisampled(&renderer);
    if (!multisampled && !renderer.empty()) Log::Info("display: no multisampling on " + renderer);
    attributes.antialias = multisampled ? EM_TRUE : EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    impl.context = emscripten_webgl_create_context(impl.canvas.c_str(), &attributes);
    if (impl.context <= 0) throw std::runtime_error("this browser gives the page no WebGL 2 context");
    emscripten_webgl_make_context_current(impl.context);
    impl.Fit();
    impl.renderer = std::make_unique<FrameRenderer>();
    std::string why;
    if (auto openal = OpenAlAudioOut::Open(&why)) {
        impl.audio = std::move(openal);
    } else {
        Log::Warning("sound: " + why + "; playing silent");
        impl.audio = std::make_unique<RecordingAudioOut>();
    }

    const char* c = impl.canvas.c_str();
    void* user = &impl;
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_TRUE, OnKey);
    emscripten_set_mousedown_callback(c, user, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(c, user, EM_TRUE, OnMouse);
    emscripten_set_touchstart_callback(c, user, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(c, user, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(c, user, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(c, user, EM_TRUE, OnTouch);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_TRUE, OnResize);
    emscripten_set_visibilitychange_callback(user, EM_TRUE, OnVisibility);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_TRUE, OnFocus);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_TRUE, OnFocus);

    Application::SetUrlOpener([](const std::string& url) {
        if (!url.starts_with("http://") && !url.starts_with("https://")) {
            Log::Warning("OpenURL: '" + url + "' is not an address the page opens");
            return;
        }
        OpenInTab(url.c_str());
    });
    Share::SetHandler(
        [](const ShareRequest& request) { ShareText(request.chooserTitle.c_str(), request.text.c_str()); });
}

WebBackend::~WebBackend() {
    Share::SetHandler(nullptr);
    emscripten_html5_remove_all_event_listeners();
    impl_->renderer.reset();  // GL objects go while the context lives
    if (impl_->context > 0) emscripten_webgl_destroy_context(impl_->context);
}

void WebBackend::SetOnHidden(std::function<void(bool)> onHidden) {
    impl_->onHidden = std::move(onHidden);
}

void WebBackend::PollEvents() {
    // The browser has delivered this frame's events already, through the callbacks. The devices stay
    // away from the game for the whole frame an ad is up at its start.
    Impl& impl = *impl_;
    if (impl.resized) impl.Fit();
    const bool adUp = impl.adOverlay.Update(emscripten_get_now() / 1000);
    if (adUp && !impl.adUpLastFrame) impl.input.ReleaseGamePointer();
    impl.adUpLastFrame = adUp;
    impl.input.Feed(!adUp);
}

float WebBackend::FrameSeconds() {
    const double now = emscripten_get_now();
    if (impl_->lastFrame == 0) {
        impl_->lastFrame = now;
        return 1.0f / 60.0f;
    }
    float seconds = static_cast<float>((now - impl_->lastFrame) / 1000);
    impl_->lastFrame = now;
    return std::clamp(seconds, 0.0f, maxFrameSeconds);
}

Vec2 WebBackend::ScreenSize() const {
    return {static_cast<float>(impl_->width), static_cast<float>(impl_->height)};
}

void WebBackend::Present() {
    emscripten_webgl_make_context_current(impl_->context);
    impl_->renderer->Draw(impl_->width, impl_->height);
    drawCalls = impl_->renderer->worldDrawCalls() + impl_->renderer->uiDrawCalls();
}

AudioOut& WebBackend::Audio() {
    return *impl_->audio;
}

const std::vector<double>& WebBackend::FrameMilliseconds() {
    return frameMilliseconds;
}

void WebBackend::StartFrames() {
    emscripten_set_main_loop(
        [] {
            const double start = emscripten_get_now();
            Engine::RunFrame();
            if (frameMilliseconds.empty()) MarkPageTime("gallop-first-frame");
            if (frameMilliseconds.size() >= 3600)
                frameMilliseconds.erase(frameMilliseconds.begin(), frameMilliseconds.begin() + 600);
            frameMilliseconds.push_back(emscripten_get_now() - start);
        },
        0, EM_FALSE);
}

int WebBackend::DrawCalls() {
    return drawCalls;
}

void WebBackend::Mark(const char* name) {
    MarkPageTime(name);
}
