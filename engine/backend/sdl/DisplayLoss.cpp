#include "engine/backend/sdl/DisplayLoss.h"

#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

// Xlib's types, as far as this needs them: the handler takes the Display*, which it does not read.
using IOErrorHandler = int (*)(void*);
using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler);

std::function<int()> onLoss;
IOErrorHandler previous = nullptr;
SetIOErrorHandler setHandler = nullptr;

int OnIOError(void*) {
    std::function<int()> handler = std::move(onLoss);
    int status = 1;
    if (handler) status = handler();
    std::fflush(nullptr);
    _exit(status);  // Xlib must not go on, nor may the destructors talk to the lost display
}

// Xlib as SDL loaded it: SDL opens libX11 itself at run time, so the game links nothing of X.
SetIOErrorHandler FindSetter() {
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11) return nullptr;
    void* symbol = dlsym(x11, "XSetIOErrorHandler");
    dlclose(x11);  // SDL keeps it loaded
    SetIOErrorHandler setter = nullptr;
    static_assert(sizeof setter == sizeof symbol);
    std::memcpy(&setter, &symbol, sizeof setter);
    return setter;
}

}  // namespace

void DisplayLoss::Install(std::function<int()> handler) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    if (!setHandler) setHandler = FindSetter();
    if (!setHandler) return;
    onLoss = std::move(handler);
    IOErrorHandler was = setHandler(OnIOError);
    if (was != OnIOError) previous = was;
}

void DisplayLoss::Remove() {
    onLoss = nullptr;
    if (setHandler) setHandler(previous);
    previous = nullptr;
}
