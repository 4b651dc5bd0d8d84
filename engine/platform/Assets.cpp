#include "engine/platform/Assets.h"

#include <cstdlib>
#include <filesystem>

#include "engine/base/ServiceSlot.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"

namespace {
struct AssetRoot {
    std::string fixed;  // empty: search
};
std::string& Fixed() {
    return ServiceSlot<AssetRoot>::Get().fixed;
}

std::string SearchRoot() {
    if (const char* env = std::getenv("GALLOP_ASSET_DIR"); env && *env) return env;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // An installed copy has its settings; a build folder may only hold generated assets (remote/),
        // and then the source tree is the one to use.
        std::string beside = Path::Combine(exe.parent_path().string(), "assets");
        if (File::Exists(Path::Combine(beside, "config/settings.json"))) return beside;
    }
    return GALLOP_SOURCE_DIR "/assets";
}
}  // namespace

std::unique_ptr<ServiceOwner> Assets::MakeState() {
    return ServiceSlot<AssetRoot>::Make();
}

std::string Assets::Root() {
    if (const std::string& fixed = Fixed(); !fixed.empty()) return fixed;
    return SearchRoot();
}

std::string Assets::PathOf(std::string_view relative) {
    return Path::Combine(Root(), relative);
}

void Assets::SetRoot(std::string path) {
    Fixed() = std::move(path);
}
