#pragma once
// The system's share sheet, shaped like Android's: the game builds an ACTION_SEND intent with its text
// under EXTRA_TEXT and a MIME type, wraps it in a chooser with a title and starts the chooser from
// the current activity. Headless, a started chooser is logged and recorded; the desktop backend
// installs a handler that puts the text on the clipboard and shows a short note.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Intent {
public:
    static inline const std::string ACTION_SEND = "android.intent.action.SEND";
    static inline const std::string ACTION_CHOOSER = "android.intent.action.CHOOSER";
    static inline const std::string EXTRA_TEXT = "android.intent.extra.TEXT";
    static inline const std::string EXTRA_TITLE = "android.intent.extra.TITLE";

    Intent& setAction(std::string value);                  // the intent's action
    Intent& putExtra(std::string key, std::string value);  // one extra text value
    Intent& setType(std::string value);                    // the MIME type, e.g. "text/plain"
    const std::string& action() const { return action_; }
    const std::string& type() const { return type_; }
    std::string getStringExtra(const std::string& key) const;  // "" when absent

    // A chooser intent around target, showing title over the list of apps.
    static Intent createChooser(const Intent& target, std::string title);
    // The intent a chooser wraps (null for any other intent).
    const Intent* target() const { return target_.get(); }

private:
    std::string action_;
    std::string type_;
    std::map<std::string, std::string> extras_;
    std::shared_ptr<const Intent> target_;
};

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
    // Forgets the handler and the requests (tests).
    static void ResetForTests();
};
