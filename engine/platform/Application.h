#pragma once
// The application's place on the device: its data folder, names, focus, network, screen sleep,
// opening web addresses and quitting. The backends set the flags; the game reads them.

#include <functional>
#include <string>
#include <vector>

// Screen sleep timeouts with a meaning of their own.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;  // the screen stays on
};

class Application {
public:
    // The writable per-application folder (created on first use): the folder set by
    // SetPersistentDataPath, else $GALLOP_DATA_DIR, else $XDG_DATA_HOME/gallop, else ~/.local/share/gallop.
    static std::string persistentDataPath();
    // Fixes the data folder (--data-dir, tests).
    static void SetPersistentDataPath(std::string dir);

    // The product name from the settings (productName).
    static std::string productName();
    // The version string from the settings (version), e.g. "1.0".
    static std::string version();
    // The package identifier from the settings (packageIdentifier).
    static std::string identifier();

    // Opens url with the system: recorded and logged, then handed to the installed opener, if any.
    // An address that is not http(s) or a store link (market://), the empty one included, is logged
    // and ignored.
    static void OpenURL(const std::string& url);
    // Shows a local folder in the system's file manager (authoring tools): handed on as "file://" + folder
    // through the same opener and record as OpenURL, which itself takes no local addresses.
    static void OpenFolder(const std::string& folder);
    // Installs the desktop backend's way of opening a web address.
    static void SetUrlOpener(std::function<void(const std::string&)> opener);
    // Every address opened so far, oldest first.
    static const std::vector<std::string>& OpenedUrls();

    // Whether the application has the focus.
    static bool isFocused();
    // Records a focus change (the frame loop calls the components' hooks).
    static void SetFocused(bool focused);

    // Sets the screen sleep timeout in seconds, or SleepTimeout::NeverSleep.
    static void SetScreenSleep(int timeoutSeconds);
    // The screen sleep timeout last set.
    static int ScreenSleep();

    // Whether the device can reach the internet.
    static bool internetReachable();
    // Records the device's reachability (the runner's `net on|off`).
    static void SetInternetReachable(bool reachable);

    // Asks the frame loop to end after this frame.
    static void Quit();
    // True once Quit was called.
    static bool QuitRequested();

    // Back to the start state: no fixed data folder, focused, reachable, nothing opened, no quit.
    static void ResetForTests();

private:
    static void HandToSystem(const std::string& url);  // records, logs and hands to the opener
};
