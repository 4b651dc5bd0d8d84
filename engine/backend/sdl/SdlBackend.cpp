#include "engine/backend/sdl/SdlBackend.h"

#include <epoxy/gl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>

#include "engine/Engine.h"
#include "engine/backend/gl/FontAtlas.h"
#include "engine/backend/gl/FrameRenderer.h"
#include "engine/backend/gl/RenderAssets.h"
#include "engine/backend/openal/OpenAlAudioOut.h"
#include "engine/backend/sdl/AdOverlay.h"
#include "engine/backend/sdl/BrowserAddress.h"
#include "engine/backend/sdl/SdlInput.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/backend/sdl/ShareNote.h"
#include "engine/backend/sdl/SilentAudioOut.h"
#include "engine/base/ServiceSlot.h"
#include "engine/io/File.h"
#include "engine/io/Log.h"
#include "engine/media/Texture.h"
#include "engine/platform/Application.h"
#include "engine/platform/Share.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float maxFrameSeconds = 0.1f;

bool ClosesOverlay(const SDL_Event& e) {
    return (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat) ||
           (e.type == SDL_CONTROLLERBUTTONDOWN && e.cbutton.button == SDL_CONTROLLER_BUTTON_B);
}

// SDL_OpenURL starts xdg-open itself (no shell in between) with the address as one argument.
void OpenInBrowser(const std::string& url) {
    std::string address = BrowserAddress::For(url);
    if (address.empty()) {
        Log::Warning("OpenURL: '" + url + "' is not an address the desktop opens");
        return;
    }
    if (SDL_OpenURL(address.c_str()) != 0) Log::Warning("OpenURL: " + address + ": " + SDL_GetError());
}

// OpenAL Soft, and the ALSA library beneath it, print their own complaints on stderr while they look
// for a device (a dozen lines on a machine without sound); the one line logged after says what came
// of it. It runs beside the window's opening, whose own driver chatter goes unheard with it: what
// matters of that is in the exception when the window does not open.
std::unique_ptr<OpenAlAudioOut> OpenSoundQuietly(std::string* why) {
    std::fflush(stderr);
    int saved = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    auto out = OpenAlAudioOut::Open(why);
    std::fflush(stderr);
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    if (null >= 0) close(null);
    return out;
}

}  // namespace

struct SdlBackend::Impl {
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<SdlInput> input;
    std::unique_ptr<FrameRenderer> renderer;
    std::unique_ptr<AudioOut> audio;  // OpenAL, or silence where no sound device opens
    AdOverlay adOverlay;
    bool adUpLastFrame = false;  // at the start of the last frame's events
    ShareNote shareNote;
    Clock::time_point lastFrame{};
    bool started = false;
    bool presented = false;           // a frame is on the screen
    bool swapPending = false;         // the last frame is drawn but not yet shown
    bool controllersStarted = false;  // in the frame after the first
    float fixedStep = 0;
    bool keepLastFrame = false;
    std::unique_ptr<Texture> keptFrame;  // the last presented frame, when kept

    void Draw();  // the scenes, their UI and the backend's overlays
    void Show();  // swaps what Draw drew onto the screen
    void ShowPendingFrame();
    void FinishFrame();  // shows what Draw drew, at once or once the next frame is worked out
    // The back buffer as an opaque picture, top row first.
    std::unique_ptr<Texture> ReadFrame() const;
};

bool SdlBackend::DisplayNamed() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

SdlBackend::SdlBackend(const Options& options) : impl_(std::make_unique<Impl>()) {
    // The sound device is looked for, and the UI's font read, while the window and the renderer are
    // made: none waits for another (a sound server answers in milliseconds, the GL driver loads in
    // tens of them).
    struct Sound {
        std::unique_ptr<OpenAlAudioOut> out;
        std::string why;  // when out is null
    };
    std::future<Sound> sound = std::async(std::launch::async, [] {
        Sound s;
        s.out = OpenSoundQuietly(&s.why);
        return s;
    });
    std::future<std::unique_ptr<FontAtlas>> font = std::async(std::launch::async, &FrameRenderer::LoadFont);
    try {
        SdlWindow::Options w;
        w.width = options.width;
        w.height = options.height;
        w.vsync = options.vsync;
        impl_->window = std::make_unique<SdlWindow>(w);
    } catch (const std::exception& e) {
        throw NoDisplay(e.what());
    }
    impl_->fixedStep = options.fixedStep;
    impl_->keepLastFrame = options.keepLastFrame;
    impl_->input = std::make_unique<SdlInput>();
    impl_->renderer = std::make_unique<FrameRenderer>(font.get());
    impl_->renderer->FlushAfterCourse(true);  // a desktop GPU, or the processor's cores
    if (Sound s = sound.get(); s.out) {
        Log::Info("Sound: OpenAL on '" + s.out->deviceName() + "'");
        impl_->audio = std::move(s.out);
    } else {
        Log::Info("Sound: " + s.why + "; the game plays silent");
        impl_->audio = std::make_unique<SilentAudioOut>();
    }
    impl_->input->SetPointerCapture([this](Vec2 at, bool down) {
        if (!impl_->adOverlay.up()) return false;
        impl_->adOverlay.Pointer(at, down);
        return true;
    });
    Application::SetUrlOpener(OpenInBrowser);
    Share::SetHandler([this](const ShareRequest& request) {
        if (SDL_SetClipboardText(request.text.c_str()) != 0) {
            Log::Warning(std::string("Share: the clipboard refused the text: ") + SDL_GetError());
            return;
        }
        impl_->shareNote.Show(Time::unscaledTime());
    });
}

SdlBackend::~SdlBackend() {
    Share::SetHandler(nullptr);
    if (ServiceSlot<Application::State>::Installed()) Application::SetUrlOpener(nullptr);
    impl_->renderer.reset();  // GL objects go while the context lives
    impl_->input.reset();
    impl_->window.reset();
}

void SdlBackend::PollEvents() {
    SdlWindow& w = *impl_->window;
    // Game controllers are looked for once the first frame is on the screen.
    if (impl_->presented && !impl_->controllersStarted) {
        impl_->controllersStarted = true;
        if (w.StartControllers())
            impl_->input->OpenControllers();
        else
            Log::Warning(std::string("Game controllers: SDL cannot start them (") + SDL_GetError() + ")");
    }
    float ppp = w.pixelsPerPoint();
    int width = w.drawableWidth(), height = w.drawableHeight();
    AdOverlay& overlay = impl_->adOverlay;
    // The devices stay away from the game for the whole frame an ad is up at its start, even when
    // one of this frame's events closes it.
    bool adUp = overlay.Update(Time::unscaledTime(), width, height);
    impl_->shareNote.Update(Time::unscaledTime());
    if (adUp && !impl_->adUpLastFrame) impl_->input->ReleaseGamePointer();
    impl_->adUpLastFrame = adUp;
    w.PollEvents([&](const SDL_Event& e) {
        if (e.type == SDL_QUIT) {
            if (!Engine::QuitRequested()) Engine::Quit();  // quit hooks run, the game saves
            return;
        }
        if (e.type == SDL_WINDOWEVENT) {
            bool gained = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            bool lost = e.window.event == SDL_WINDOWEVENT_FOCUS_LOST;
            if ((gained || lost) && gained != Application::isFocused()) Engine::SetFocus(gained);
            return;
        }
        if (overlay.up() && ClosesOverlay(e)) {
            overlay.Close();
            return;
        }
        impl_->input->Handle(e, ppp, width, height);
    });
    impl_->input->Feed(!adUp);
}

float SdlBackend::FrameSeconds() {
    if (impl_->fixedStep > 0) return impl_->fixedStep;
    auto now = Clock::now();
    if (!impl_->started) {
        impl_->started = true;
        impl_->lastFrame = now;
        return 1.0f / 60.0f;
    }
    float seconds = std::chrono::duration<float>(now - impl_->lastFrame).count();
    impl_->lastFrame = now;
    return std::clamp(seconds, 0.0f, maxFrameSeconds);
}

Vec2 SdlBackend::ScreenSize() const {
    return {static_cast<float>(impl_->window->drawableWidth()),
            static_cast<float>(impl_->window->drawableHeight())};
}

void SdlBackend::Impl::Draw() {
    int w = window->drawableWidth(), h = window->drawableHeight();
    // As the network stands now: an ad put up in this frame shows in it, one closed does not.
    adOverlay.Update(Time::unscaledTime(), w, h);
    shareNote.Update(Time::unscaledTime());
    renderer->Draw(
        w, h,
        [&](UiRenderer& ui) {
            adOverlay.Draw(ui, renderer->assets());
            shareNote.Draw(ui, w, h);
        },
        [&] { ShowPendingFrame(); });
}

void SdlBackend::Impl::Show() {
    window->Swap();
    presented = true;
}

void SdlBackend::Impl::ShowPendingFrame() {
    if (!swapPending) return;
    swapPending = false;
    Show();
}

void SdlBackend::Impl::FinishFrame() {
    // A frame is sent to the GPU and shown when the next one is worked out and about to be drawn,
    // so the game's next step runs while the GPU (on a software rasteriser, the other cores) still
    // draws this one. The first frame goes at once, as does the last before a scene load (a
    // loading panel must be on the screen while the load runs) and every frame whose passes are
    // timed.
    if (!presented || renderer->timed() || SceneManager::LoadDueBy(Time::frameCount() + 1)) {
        Show();
        return;
    }
    glFlush();
    swapPending = true;
}

void SdlBackend::Present() {
    impl_->Draw();
    if (impl_->keepLastFrame) impl_->keptFrame = impl_->ReadFrame();
    impl_->FinishFrame();
}

void SdlBackend::PushPointer(float x, float y, PointerAction action) {
    float ppp = impl_->window->pixelsPerPoint();
    int px = static_cast<int>(x / ppp), py = static_cast<int>(y / ppp);
    SDL_Event e{};
    e.type = action == PointerAction::Move   ? SDL_MOUSEMOTION
             : action == PointerAction::Down ? SDL_MOUSEBUTTONDOWN
                                             : SDL_MOUSEBUTTONUP;
    Uint32 window = SDL_GetWindowID(impl_->window->handle());
    if (action == PointerAction::Move) {
        e.motion.windowID = window;
        e.motion.x = px, e.motion.y = py;
    } else {
        e.button.windowID = window;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = action == PointerAction::Down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = px, e.button.y = py;
    }
    if (SDL_PushEvent(&e) < 0) throw std::runtime_error(std::string("pointer: ") + SDL_GetError());
}

std::string SdlBackend::ClipboardText() const {
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

AudioOut& SdlBackend::Audio() {
    return *impl_->audio;
}

std::unique_ptr<Texture> SdlBackend::Impl::ReadFrame() const {
    int w = window->drawableWidth(), h = window->drawableHeight();
    auto shot = std::make_unique<Texture>(w, h);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    std::vector<uint8_t> rows(static_cast<size_t>(w) * h * 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL's first row is the bottom one; PNG's the top.
    auto stride = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::memcpy(&shot->pixels()[static_cast<size_t>(y) * stride],
                    &rows[static_cast<size_t>(h - 1 - y) * stride], stride);
    for (size_t i = 3; i < shot->pixels().size(); i += 4) shot->pixels()[i] = 255;  // the screen is opaque
    return shot;
}

namespace {
void WritePng(const Texture& shot, const std::string& path) {
    std::vector<uint8_t> png = shot.EncodePNG();
    if (png.empty()) throw std::runtime_error("screenshot " + path + ": the PNG encoder failed");
    File::WriteAllBytes(path, png);
}
}  // namespace

void SdlBackend::SaveScreenshot(const std::string& path) {
    impl_->Draw();
    WritePng(*impl_->ReadFrame(), path);
    impl_->Show();  // what was drawn for the picture is what the window shows
}

bool SdlBackend::SaveLastFrame(const std::string& path) const {
    if (!impl_->keptFrame) return false;
    WritePng(*impl_->keptFrame, path);
    return true;
}

SdlBackend::FrameStats SdlBackend::lastFrame() const {
    return {impl_->renderer->worldDrawCalls(), impl_->renderer->uiDrawCalls(),
            impl_->renderer->batchesUploaded(), impl_->renderer->worldTriangles()};
}

SdlBackend::PictureStats SdlBackend::pictures() const {
    return {impl_->renderer->assets().picturesMade(), impl_->renderer->assets().picturesUpdated()};
}

int SdlBackend::drawCalls() const {
    return impl_->renderer->worldDrawCalls() + impl_->renderer->uiDrawCalls();
}
