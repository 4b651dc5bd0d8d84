#pragma once
// Where the game's read-only data (scenes, templates, config, meshes) is found.

#include <string>
#include <string_view>

class Assets {
public:
    // $GALLOP_ASSET_DIR, else the assets folder beside the executable, else the source tree's assets.
    static std::string Root();
    // Root() joined with a relative path such as "config/settings.json".
    static std::string PathOf(std::string_view relative);
    // Fixes the root (tests); an empty path goes back to the search above.
    static void SetRoot(std::string path);
};
