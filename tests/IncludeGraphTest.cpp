// Reads the includes of every source file and fails on one that points up or sideways between
// modules. The table below is the whole rule: a module may include itself and what its row names.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Top to bottom: app -> ads, menus, gameplay -> remoteconfig -> core -> packages (the horse, the ad
// SDK) -> engine/backend -> engine (the top-level engine/*.h: frame loop, context, registration) ->
// engine's subfolders -> engine/io, engine/platform -> engine/base (where a module finds its service
// in the context). "engine" means the files directly in engine/;
// every other engine module is its subfolder, and every package is its folder under packages/. No
// engine module names a game folder or a package, and nothing but app/ names a backend. Every edge
// listed is used: an unused one would let a new include slip up the layers unnoticed.
const std::map<std::string, std::set<std::string>> kMayInclude = {
    {"app",
     {"ads", "menus", "gameplay", "remoteconfig", "core", "engine", "engine/backend", "engine/input",
      "engine/io", "engine/media", "engine/net", "engine/physics", "engine/platform", "engine/scene",
      "engine/time", "engine/ui", "packages/mediation", "packages/horse"}},
    // Screens and levels trigger ads; the ads know neither.
    {"menus",
     {"ads", "core", "engine/io", "engine/media", "engine/platform", "engine/scene", "engine/time",
      "engine/ui"}},
    {"gameplay",
     {"ads", "core", "engine/input", "engine/io", "engine/media", "engine/physics", "engine/platform",
      "engine/render", "engine/scene", "engine/time", "engine/ui", "packages/horse"}},
    {"ads",
     {"remoteconfig", "core", "engine", "engine/io", "engine/media", "engine/platform", "engine/scene",
      "engine/time", "engine/ui", "packages/mediation"}},
    {"remoteconfig",
     {"core", "engine", "engine/base", "engine/io", "engine/media", "engine/net", "engine/platform",
      "engine/scene", "engine/time"}},
    {"core", {"engine", "engine/io", "engine/platform", "engine/scene", "engine/time", "engine/ui"}},
    // The horse reads the rider's input; its camera follows it, framed for the screen's shape.
    {"packages/horse",
     {"engine", "engine/input", "engine/render", "engine/scene", "engine/time", "engine/io"}},
    // The ad SDK adds its state to the engine context and its pump to the frame.
    {"packages/mediation", {"engine", "engine/base", "engine/scene", "engine/time", "engine/platform"}},
    // A backend calls the frame loop and feeds input, draw data and sound to the devices; the
    // desktop's shows the simulated network's full-screen ad and ends it when the player closes it.
    {"engine/backend",
     {"engine", "engine/base", "engine/input", "engine/io", "engine/media", "engine/platform",
      "engine/render", "engine/scene", "engine/time", "engine/ui", "engine/net", "packages/mediation"}},
    // The frame loop and the engine context own every service below them.
    {"engine",
     {"engine/base", "engine/input", "engine/io", "engine/media", "engine/net", "engine/physics",
      "engine/platform", "engine/render", "engine/scene", "engine/time", "engine/ui"}},
    // Particles fly in game time.
    {"engine/render", {"engine/scene", "engine/time", "engine/base"}},
    {"engine/ui", {"engine/scene", "engine/time", "engine/input", "engine/base"}},
    {"engine/physics", {"engine/scene", "engine/io", "engine/base"}},
    {"engine/scene", {"engine/time", "engine/io", "engine/platform", "engine/base"}},
    {"engine/input", {"engine/scene", "engine/base"}},
    {"engine/net", {"engine/time", "engine/media", "engine/platform", "engine/base"}},
    // Pictures, sound and video: the players are components, and a video draws into a raw image.
    {"engine/media",
     {"engine/ui", "engine/scene", "engine/time", "engine/io", "engine/platform", "engine/base"}},
    {"engine/time", {"engine/base"}},
    {"engine/platform", {"engine/io", "engine/base"}},
    {"engine/io", {"engine/base"}},
    {"engine/base", {}},
};

// Libraries only engine/ may name: game folders and packages reach the platform through engine/ headers.
const std::regex kPlatformHeader(R"(^(SDL2?/|SDL[_.]|GL/|GLES|AL/|epoxy/|curl/|openssl/|libav|libsw))");

const std::set<std::string> kGameFolders = {"app", "ads", "menus", "gameplay", "remoteconfig", "core"};

// The module of a repository-relative path: "core", "engine" for engine/*.h, "engine/scene" ...
std::string ModuleOf(const std::string& path) {
    auto slash = path.find('/');
    if (slash == std::string::npos) return "";
    std::string top = path.substr(0, slash);
    if (top != "engine" && top != "packages") return top;
    auto next = path.find('/', slash + 1);
    return next == std::string::npos ? "engine" : path.substr(0, next);
}

struct Include {
    std::string file;
    int line;
    std::string target;  // as written between the quotes or brackets
    bool quoted;
};

std::vector<Include> ReadIncludes(const fs::path& root) {
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> all;
    for (const char* folder :
         {"app", "ads", "menus", "gameplay", "remoteconfig", "core", "engine", "packages"}) {
        if (!fs::exists(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            std::ifstream in(entry.path());
            std::string text;
            std::smatch m;
            for (int n = 1; std::getline(in, text); ++n)
                if (std::regex_search(text, m, include))
                    all.push_back({fs::relative(entry.path(), root).generic_string(), n, m[2], m[1] == "\""});
        }
    }
    return all;
}

TEST(IncludeGraphTest, EveryIncludePointsDownTheLayersAndEveryAllowedEdgeIsUsed) {
    const fs::path root = GALLOP_SOURCE_DIR;
    std::vector<Include> includes = ReadIncludes(root);
    ASSERT_FALSE(includes.empty()) << "no sources found under " << root;
    std::set<std::pair<std::string, std::string>> used;
    for (const Include& inc : includes) {
        std::string from = ModuleOf(inc.file);
        std::string where = inc.file + ":" + std::to_string(inc.line) + " includes " + inc.target;
        if (!inc.quoted) {
            const std::string top = from.substr(0, from.find('/'));
            if (kGameFolders.count(top) || top == "packages") {
                EXPECT_FALSE(std::regex_search(inc.target, kPlatformHeader))
                    << where << ": game folders reach the platform through engine/ only";
            }
            continue;
        }
        std::string to = ModuleOf(inc.target);
        auto row = kMayInclude.find(from);
        ASSERT_NE(row, kMayInclude.end()) << where << ": module " << from << " has no row in the table";
        if (to.empty() || to == from) continue;  // a file beside it, or its own module
        EXPECT_TRUE(row->second.count(to)) << where << ": " << from << " may not include " << to;
        used.insert({from, to});
    }
    for (const auto& [from, allowed] : kMayInclude)
        for (const auto& to : allowed)
            EXPECT_TRUE(used.count({from, to}))
                << from << " -> " << to << " is allowed but never used: drop it";
}

// The table itself has no circle: following allowed edges never leads back to where it started.
TEST(IncludeGraphTest, TheAllowedTableHasNoCycle) {
    enum class Mark { Open, Done };
    std::map<std::string, Mark> marks;
    std::vector<std::string> path;
    std::function<void(const std::string&)> visit = [&](const std::string& module) {
        auto mark = marks.find(module);
        if (mark != marks.end()) {
            if (mark->second == Mark::Open) {
                std::string circle;
                auto from = std::find(path.begin(), path.end(), module);
                for (auto m = from; m != path.end(); ++m) circle += *m + " -> ";
                ADD_FAILURE() << "cycle: " << circle << module;
            }
            return;
        }
        marks[module] = Mark::Open;
        path.push_back(module);
        if (auto row = kMayInclude.find(module); row != kMayInclude.end())
            for (const auto& next : row->second) visit(next);
        path.pop_back();
        marks[module] = Mark::Done;
    };
    for (const auto& [module, allowed] : kMayInclude) visit(module);
}

// The checker itself: a table lookup that lets a wrong edge through would pass the test above vacuously.
TEST(IncludeGraphTest, ModulesAreNamedByFolderAndEngineTopLevel) {
    EXPECT_EQ(ModuleOf("engine/Engine.h"), "engine");
    EXPECT_EQ(ModuleOf("engine/scene/Component.h"), "engine/scene");
    EXPECT_EQ(ModuleOf("engine/backend/headless/HeadlessBackend.h"), "engine/backend");
    EXPECT_EQ(ModuleOf("core/SaveData.h"), "core");
    EXPECT_EQ(ModuleOf("packages/horse/HorseController.h"), "packages/horse");
    for (const auto& [from, allowed] : kMayInclude) {
        if (from != "engine/backend" && from != "app") {
            EXPECT_FALSE(allowed.count("engine/backend")) << from;
        }
        if (!from.starts_with("engine")) continue;
        for (const auto& game : kGameFolders) EXPECT_FALSE(allowed.count(game)) << from << " -> " << game;
        if (from == "engine/backend") continue;
        for (const auto& to : allowed) EXPECT_FALSE(to.starts_with("packages/")) << from << " -> " << to;
    }
    EXPECT_FALSE(kMayInclude.at("core").count("remoteconfig"));
    EXPECT_FALSE(kMayInclude.at("engine/scene").count("engine"));
    EXPECT_FALSE(kMayInclude.at("engine/time").count("engine/scene"));
}

}  // namespace

// The renderer is shared by every backend with a GL context: no window library, and only calls that
// OpenGL ES 3.0 (WebGL 2) has as well as GL 3.3 core.
TEST(IncludeGraphTest, TheRendererNamesNoWindowLibraryAndNoDesktopOnlyGl) {
    const fs::path root = GALLOP_SOURCE_DIR;
    const fs::path gl = root / "engine/backend/gl";
    ASSERT_TRUE(fs::exists(gl));
    static const std::regex windowLibrary(R"(^\s*#\s*include\s*[<"](SDL2?/|SDL[_.]|engine/backend/sdl/))");
    static const std::regex desktopOnly(
        R"(\b(glPolygonMode|glClearDepth|glDrawBuffer|glMapBuffer|glGetTexImage|glTexImage1D|glPrimitiveRestartIndex|)"
        R"(glPointSize|glLineStipple|glBegin|glEnd|GL_QUADS|GL_CLAMP_TO_BORDER|GL_TEXTURE_1D|GL_TEXTURE_RECTANGLE|)"
        R"(GL_BGRA|GL_DOUBLE|GL_PROGRAM_POINT_SIZE|GL_LINE_SMOOTH|GL_POLYGON_SMOOTH)\b|#\s*include\s*<GL/)");
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(gl)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        std::ifstream in(entry.path());
        std::string text;
        for (int n = 1; std::getline(in, text); ++n) {
            std::string where = fs::relative(entry.path(), root).generic_string() + ":" + std::to_string(n);
            EXPECT_FALSE(std::regex_search(text, windowLibrary)) << where << ": " << text;
            EXPECT_FALSE(std::regex_search(text, desktopOnly)) << where << ": " << text;
        }
    }
    EXPECT_GT(files, 10);
}
