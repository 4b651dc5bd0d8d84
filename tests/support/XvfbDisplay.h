#pragma once
// A virtual X display for window tests: Xvfb started on a display number it picks itself (free,
// whatever else runs on the machine), stopped when the object goes. available() is false (and
// reason() says why) when Xvfb is not installed or did not come up; tests then skip.

#include <string>

class XvfbDisplay {
public:
    explicit XvfbDisplay(const std::string& screen = "1280x720x24");
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool available() const { return !name_.empty(); }
    const std::string& name() const { return name_; }  // for $DISPLAY, e.g. ":3"
    const std::string& reason() const { return reason_; }
    int pid() const { return pid_; }  // the server's process, for tests that end it

private:
    int pid_ = -1;
    std::string name_;
    std::string reason_;
};
