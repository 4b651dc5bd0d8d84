#pragma once
// The system's share sheet, shaped like Android's: the game builds an ACTION_SEND intent with its text
// under EXTRA_TEXT and a MIME type, wraps it in a chooser with a title and starts the chooser from
// the current activity. Headless, a started chooser is logged and recorded; the desktop backend
// installs a handler that puts the text on the clipboard and shows a short note.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Intent.h"

class ServiceOwner;

// What a started share chooser carried, flattened for handlers and tests.
struct ShareRequest {
    std::string action;        // the wrapped intent's action
    std::string text;          // its EXTRA_TEXT
    std::string type;          // its MIME type
    std::string chooserTitle;  // the chooser's title
};

class Share {
public:
    // The current activity starts intent. A chooser around a send intent is logged, recorded and handed
    // to the installed handler; any other intent is logged and ignored.
    static void StartActivity(const Intent& intent);
    // Installs the backend's way of sharing (the desktop: clipboard and a note); null removes it.
    static void SetHandler(std::function<void(const ShareRequest&)> handler);
    // Every share started so far, oldest first.
    static const std::vector<ShareRequest>& Requests();
    // The share state the engine context holds: no handler, no requests.
    static std::unique_ptr<ServiceOwner> MakeState();
};
