/*
 * Starts an Xvfb of its own and learns its display number through a pipe. A failure sets reason_
 * and returns early; name_ is set only once a number has arrived. The destructor ends and reaps
 * the child, even one that never reported.
 */
#include "support/XvfbDisplay.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {

std::string FindXvfb() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // Using <= lets the empty entry after a trailing colon be tried too; it stands for the current
    // directory.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::filesystem::path candidate = std::filesystem::path(dirs.substr(start, end - start)) / "Xvfb";
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = end + 1;
    }
    return "";
}

}  // namespace

XvfbDisplay::XvfbDisplay(const std::string& screen) {
    std::string xvfb = FindXvfb();
    if (xvfb.empty()) {
        reason_ = "Xvfb is not installed (Debian package xvfb)";
        return;
    }
    int ready[2];
    if (pipe(ready) != 0) {
        reason_ = "pipe failed";
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        // Xvfb writes the display number it took to this descriptor once it accepts clients.
        std::string fd = std::to_string(ready[1]);
        close(ready[0]);
        setpgid(0, 0);  // keeps a test's Ctrl-C from reaching it before the destructor does
        execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
              "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    // With the parent's write end closed, an Xvfb that exits early shows up as end of file, not as
    // a full wait.
    close(ready[1]);
    std::string number;
    pollfd p{ready[0], POLLIN, 0};
    // Each wait lasts up to 15 s. The number may come in pieces, so reading goes on until the
    // newline.
    while (poll(&p, 1, 15000) > 0) {
        char buf[16];
        ssize_t n = read(ready[0], buf, sizeof buf);
        if (n <= 0) break;
        number.append(buf, static_cast<size_t>(n));
        if (number.find('\n') != std::string::npos) break;
    }
    close(ready[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
    if (number.empty()) {
        reason_ = "Xvfb did not start";
        return;
    }
    // The text "99\n" becomes the display name ":99".
    name_ = ":" + number;
}

XvfbDisplay::~XvfbDisplay() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        // Waiting reaps the process, so no zombie is left behind.
        waitpid(pid_, &status, 0);
    }
}
