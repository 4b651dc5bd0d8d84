/*
 * Builds an intent through setters that return the intent itself, so calls can be chained.
 */
#include "engine/platform/Intent.h"

Intent& Intent::setAction(std::string value) {
    action_ = std::move(value);
    return *this;
}

Intent& Intent::putExtra(std::string key, std::string value) {
    // A key put twice keeps the later value.
    extras_[std::move(key)] = std::move(value);
    return *this;
}

Intent& Intent::setType(std::string value) {
    type_ = std::move(value);
    return *this;
}

std::string Intent::getStringExtra(const std::string& key) const {
    auto it = extras_.find(key);
    return it == extras_.end() ? "" : it->second;
}

Intent Intent::createChooser(const Intent& target, std::string title) {
    Intent chooser;
    chooser.setAction(ACTION_CHOOSER).putExtra(EXTRA_TITLE, std::move(title));
    // The chooser holds its own copy, so the caller may change or drop target afterwards.
    chooser.target_ = std::make_shared<const Intent>(target);
    return chooser;
}
