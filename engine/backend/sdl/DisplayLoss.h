#pragma once
// The X server going away under the window. Xlib ends the process from inside whichever call noticed
// the broken connection; that happens with `xvfb-run`, whose Xvfb ends on the same Ctrl+C as the game.
// A handler installed here runs once at that moment, on the thread that noticed, and the process then
// ends with the status it returns, so the game can still save first. It must not touch the window,
// SDL or GL: the display is gone.

#include <functional>

class DisplayLoss {
public:
    // Installs handler for a window on X11; does nothing on other video drivers.
    static void Install(std::function<int()> handler);
    // Puts Xlib's own handler back and forgets the installed one.
    static void Remove();
};
