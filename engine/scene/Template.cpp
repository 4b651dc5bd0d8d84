/*
 * Checks the outer shape of a template document and copies its parts into a shared Template; the
 * object entries stay JSON, unread until SceneBuilder builds them.
 */
#include "engine/scene/Template.h"

#include "engine/scene/LoadContext.h"

using json = nlohmann::ordered_json;

std::shared_ptr<const Template> Template::Parse(const json& document, std::string file) {
    LoadContext ctx;
    ctx.file = file;
    if (!document.is_object()) ctx.Fail("a template must be a JSON object");
    if (!document.contains("template") || !document["template"].is_string())
        ctx.Fail("a template needs a \"template\" name");
    if (!document.contains("objects") || !document["objects"].is_array())
        ctx.Fail("a template needs an \"objects\" array");
    auto t = std::make_shared<Template>();
    t->name = document["template"].get<std::string>();
    t->file = file;
    t->objects = document["objects"];
    if (document.contains("templates")) {
        if (!document["templates"].is_array()) ctx.Fail("\"templates\" must be an array");
        // Nested templates pass the same checks, so each needs a name and an "objects" array. Of
        // two with one name, the later wins.
        for (const json& sub : document["templates"]) {
            auto nested = Parse(sub, file);
            t->local[nested->name] = nested;
        }
    }
    return t;
}
