#include "engine/backend/sdl/GlDriverWarmUp.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#if defined(__SANITIZE_ADDRESS__)
#define GALLOP_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GALLOP_LEAK_CHECKS 1
#endif
#endif
#ifdef GALLOP_LEAK_CHECKS
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Xlib's and GLX's entry points, as far as this needs them: the Display* is only handed back.
using InitThreads = int (*)();
using OpenDisplay = void* (*)(const char*);
using CloseDisplay = int (*)(void*);
using DefaultScreen = int (*)(void*);
using QueryExtensions = const char* (*)(void*, int);

template <class Function>
Function Find(void* library, const char* name) {
    void* symbol = dlsym(library, name);
    Function f = nullptr;
    static_assert(sizeof f == sizeof symbol);
    std::memcpy(&f, &symbol, sizeof f);
    return f;
}

// SDL's choice as the window makes it (SdlWindow): X unless a Wayland display is named, or unless
// SDL_VIDEODRIVER says otherwise.
bool WindowOnX() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return false;
    if (const char* driver = std::getenv("SDL_VIDEODRIVER"); driver && *driver)
        return std::string_view(driver) == "x11";
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return !wayland || !*wayland;
}

}  // namespace

GlDriverWarmUp::GlDriverWarmUp() {
    if (!WindowOnX()) return;
    // Two threads talk to X from here on, each on its own connection: Xlib has to know before its
    // first call (newer ones know from the start, older ones do not).
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY);
    if (!x11) return;
    auto initThreads = Find<InitThreads>(x11, "XInitThreads");
    const bool threaded = initThreads && initThreads() != 0;
    dlclose(x11);  // SDL keeps it loaded
    if (threaded) thread_ = std::thread([this] { Run(); });
}

GlDriverWarmUp::~GlDriverWarmUp() {
    Release();
    if (thread_.joinable()) thread_.join();
}

void GlDriverWarmUp::Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
}

void GlDriverWarmUp::Run() {
#ifdef GALLOP_LEAK_CHECKS
    // The driver keeps a little of what it allocates on a thread past the thread's end: not ours to
    // free, so the leak checks leave this thread alone.
    __lsan_disable();
#endif
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY);
    void* gl = dlopen("libGL.so.1", RTLD_LAZY);  // the library SDL's GLX calls go through
    void* display = nullptr;
    CloseDisplay close = nullptr;
    if (x11 && gl) {
        auto open = Find<OpenDisplay>(x11, "XOpenDisplay");
        auto screen = Find<DefaultScreen>(x11, "XDefaultScreen");
        auto query = Find<QueryExtensions>(gl, "glXQueryExtensionsString");
        close = Find<CloseDisplay>(x11, "XCloseDisplay");
        if (open && screen && query && close) display = open(nullptr);
        if (display) query(display, screen(display));  // loads the driver for the display's screen
    }
    {
        // The driver would go with this connection's screen: it is closed once the window's holds it.
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return released_; });
    }
    if (display) close(display);
    if (gl) dlclose(gl);
    if (x11) dlclose(x11);
}
