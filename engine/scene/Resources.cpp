/*
 * Finds templates by name, asking the cache first and reading the file only on a miss. A parsed or
 * registered template goes into the cache, so later loads share it. A missing file gives null and
 * is not remembered, so the next call looks again.
 */
#include "engine/scene/Resources.h"

#include "engine/base/ServiceSlot.h"
#include "engine/io/File.h"
#include "engine/platform/Assets.h"
#include "engine/scene/LoadContext.h"

using json = nlohmann::ordered_json;

std::shared_ptr<const Template> Resources::Load(std::string_view name) {
    auto& loaded = ServiceSlot<Cache>::Get().loaded;
    if (auto it = loaded.find(name); it != loaded.end()) return it->second;
    std::string path = Assets::PathOf("templates/" + std::string(name) + ".json");
    if (!File::Exists(path)) return nullptr;
    json document;
    try {
        document = json::parse(File::ReadAllText(path));
    } catch (const std::exception& e) {
        throw SceneLoadError(path + ": " + e.what());
    }
    auto t = Template::Parse(document, path);
    loaded[std::string(name)] = t;
    return t;
}

// Replaces a cached template of the same name, and is found ahead of a file with that name.
void Resources::Register(std::shared_ptr<const Template> t) {
    ServiceSlot<Cache>::Get().loaded[t->name] = std::move(t);
}
