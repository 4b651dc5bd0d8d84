#pragma once
// Loads the GL driver on a thread of its own while SDL sets up its video. Opening the window spends
// most of its time loading the driver's libraries (Mesa's, with the LLVM its software rasteriser
// compiles shaders with: a hundred megabytes to map and relocate), and SDL's own set-up before it
// (the display connection, the input method, the screens) leaves the processor waiting on the X
// server. The thread opens a display connection of its own and asks GLX what it offers there, which
// makes GLX load the driver; SDL's GLX calls then find it loaded. Only for a window on X (SDL on
// Wayland draws through EGL), and only where Xlib and libGL are installed.

#include <condition_variable>
#include <mutex>
#include <thread>

class GlDriverWarmUp {
public:
    GlDriverWarmUp();   // starts the thread, when the window will be on X; call before SDL's video
    ~GlDriverWarmUp();  // Release, then waits for the thread
    GlDriverWarmUp(const GlDriverWarmUp&) = delete;
    GlDriverWarmUp& operator=(const GlDriverWarmUp&) = delete;

    // The window has its context (or gave up): the thread closes its connection and ends. Its
    // driver stays loaded for the window's.
    void Release();

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable changed_;
    bool released_ = false;
    std::thread thread_;
};
