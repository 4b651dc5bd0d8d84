#pragma once
// An Android intent as the share sheet needs it: an action, text extras, a MIME type, and the
// chooser that wraps another intent with a title.

#include <map>
#include <memory>
#include <string>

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
