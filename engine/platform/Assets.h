#pragma once
// Where the game's read-only data (scenes, templates, config, meshes) is found.

#include <memory>
#include <string>
#include <string_view>

class ServiceOwner;

class Assets {
public:
    // $GALLOP_ASSET_DIR, else the assets folder beside the executable, else the source tree's assets.
    static std::string Root();
    // Root() joined with a relative path such as "config/settings.json".
    static std::string PathOf(std::string_view relative);
    // Fixes the root (tests); an empty path goes back to the search above.
    static void SetRoot(std::string path);
    // The root as the engine context holds it: not fixed, found by the search above.
    static std::unique_ptr<ServiceOwner> MakeState();
};
