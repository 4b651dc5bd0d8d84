/*
 * Turns the JSON object list of a scene or template into objects in three passes that share one
 * Pass: create the objects with their components, link parents, then read component fields. The
 * split lets an entry refer to an object that stands later in the list. The passes match entries
 * to objects by index, so the order of made must stay that of the entries. Build runs no hooks and
 * undoes its work on an exception. BuildSceneFile adds the file reading and the scene's own
 * templates, and activates the roots once the whole list is built.
 */
#include "engine/scene/SceneBuilder.h"

#include <algorithm>
#include <map>

#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Settings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

using json = nlohmann::ordered_json;

namespace {

// Replaces every "$settings.key" string inside v by the value of that setting, and every
// "$file:relative/path.json" by the JSON content of that file under assets/ (a built-in document
// kept in its own file, say).
json SubstituteReferences(const json& v, LoadContext& ctx) {
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        static const std::string prefix = "$settings.";
        static const std::string filePrefix = "$file:";
        // The rest of the string is the key: "$settings.volume" looks up "volume". The value keeps
        // its JSON type, so a setting can fill a numeric field, and references inside it are not
        // resolved.
        if (s.rfind(prefix, 0) == 0) {
            const json* value = Settings::Find(s.substr(prefix.size()));
            if (!value) ctx.Fail("unknown setting '" + s.substr(prefix.size()) + "'");
            return *value;
        }
        if (s.rfind(filePrefix, 0) == 0) {
            std::string relative = s.substr(filePrefix.size());
            if (!Path::ResolveInside(Assets::Root(), relative))
                ctx.Fail("file outside assets/: '" + relative + "'");
            std::string path = Assets::PathOf(relative);
            // References inside the file's content are not resolved either. Read and parse errors
            // both go through Fail, which adds the object and field being read.
            try {
                return json::parse(File::ReadAllText(path));
            } catch (const std::exception& e) {
                ctx.Fail(std::string("cannot read '") + relative + "': " + e.what());
            }
        }
        return v;
    }
    if (v.is_array()) {
        json out = json::array();
        for (const auto& item : v) out.push_back(SubstituteReferences(item, ctx));
        return out;
    }
    if (v.is_object()) {
        json out = json::object();
        for (auto it = v.begin(); it != v.end(); ++it) out[it.key()] = SubstituteReferences(it.value(), ctx);
        return out;
    }
    return v;
}

void ReadVec3(const json& entry, const char* key, Vec3& out, LoadContext& ctx) {
    if (!entry.contains(key)) return;
    ctx.field = std::string("transform.") + key;
    FieldCodec<Vec3>::Read(out, entry.at(key), ctx);
}

const std::vector<std::string> kObjectKeys = {"id",  "name",      "parent",    "active",
                                              "tag", "transform", "components"};

}  // namespace

// What the three passes over one "objects" array share.
struct SceneBuilder::Pass {
    const json& objects;
    Scene& scene;
    GameObject* parent;  // outside parent of the roots, or null
    LoadContext ctx;
    std::map<std::string, GameObject*, std::less<>> byId;
    std::vector<GameObject*> made;  // one per entry, in entry order
    std::vector<GameObject*> roots;

    // Names the entry in error messages by its id, or by its index when it has none: the third
    // entry becomes "#2".
    void At(size_t i) { ctx.object = objects[i].value("id", "#" + std::to_string(i)); }
};

std::vector<GameObject*> SceneBuilder::Build(const json& objects, Scene& scene, GameObject* parent,
                                             const std::string& file, const Template* scope) {
    Pass pass{objects, scene, parent, {}, {}, {}, {}};
    LoadContext& ctx = pass.ctx;
    ctx.file = file;
    if (!objects.is_array()) ctx.Fail("\"objects\" must be an array");
    // Finds every id only once MakeObjects is through. It refers to this Pass's map, so the Pass
    // must stay in place.
    ctx.findObject = [&byId = pass.byId](std::string_view id) -> GameObject* {
        auto it = byId.find(id);
        return it == byId.end() ? nullptr : it->second;
    };
    // The scope's nested templates hide a template file of the same name. Only a raw pointer is
    // captured: the caller keeps the scope alive during the call.
    ctx.findTemplate = [scope](std::string_view name) -> std::shared_ptr<const Template> {
        if (scope) {
            auto it = scope->local.find(name);
            if (it != scope->local.end()) return it->second;
        }
        return Resources::Load(name);
    };

    try {
        MakeObjects(pass);  // every object and component exists, so references may point forwards
        LinkHierarchy(pass);
        ReadFields(pass);
    } catch (...) {
        // Reached for JSON and codec exceptions as well as load errors, so a failed Build leaves
        // none of its objects in the scene.
        Discard(pass);
        throw;
    }
    return pass.roots;
}

void SceneBuilder::MakeObjects(Pass& pass) {
    LoadContext& ctx = pass.ctx;
    for (size_t i = 0; i < pass.objects.size(); ++i) {
        const json& entry = pass.objects[i];
        ctx.object = "#" + std::to_string(i);
        ctx.field.clear();
        if (!entry.is_object()) ctx.Fail("an object entry must be a JSON object");
        if (entry.contains("id") && entry["id"].is_string()) ctx.object = entry["id"].get<std::string>();
        for (auto it = entry.begin(); it != entry.end(); ++it)
            if (std::find(kObjectKeys.begin(), kObjectKeys.end(), it.key()) == kObjectKeys.end())
                ctx.Fail("unknown key '" + it.key() + "'");
        std::string name = entry.value("name", ctx.object);
        // Made without a parent even when the entry names one, as that object may not exist yet.
        // It goes into made before the next check can fail, since Discard finds objects only
        // there.
        GameObject* o = Lifecycle::NewObject(pass.scene, name, nullptr);
        pass.made.push_back(o);
        if (entry.contains("id")) {
            if (pass.byId.count(ctx.object)) ctx.Fail("duplicate id");
            pass.byId[ctx.object] = o;
        }
        if (entry.contains("active")) {
            bool active = true;
            ctx.field = "active";
            FieldCodec<bool>::Read(active, entry["active"], ctx);
            o->SetActive(active);  // nothing is enabled yet, so no hook runs
        }
        if (entry.contains("tag")) {
            ctx.field = "tag";
            FieldCodec<std::string>::Read(o->tag, entry["tag"], ctx);
        }
        if (entry.contains("transform")) {
            const json& t = entry["transform"];
            ReadVec3(t, "position", o->transform.position, ctx);
            ReadVec3(t, "rotation", o->transform.rotation, ctx);
            ReadVec3(t, "scale", o->transform.scale, ctx);
        }
        if (entry.contains("components")) AttachComponents(*o, entry["components"], ctx);
    }
}

// Adds the components in entry order; ReadFields relies on that order to pair components_[k] with
// the entry's component k.
void SceneBuilder::AttachComponents(GameObject& o, const json& components, LoadContext& ctx) {
    ctx.field = "components";
    if (!components.is_array()) ctx.Fail("expected an array");
    for (const json& c : components) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            ctx.Fail("a component needs a \"type\"");
        std::string type = c["type"].get<std::string>();
        const TypeInfo* info = Registry::Find(type);
        ctx.field = type;
        if (!info) ctx.Fail("unknown component type '" + type + "'");
        std::unique_ptr<Component> component = info->create();
        // Attach without hooks: the object is not part of a live hierarchy yet.
        o.pendingDestroy_ = true;
        o.Attach(std::move(component), info, info->overridesUpdate);
        o.pendingDestroy_ = false;
    }
}

void SceneBuilder::LinkHierarchy(Pass& pass) {
    LoadContext& ctx = pass.ctx;
    for (size_t i = 0; i < pass.objects.size(); ++i) {
        const json& entry = pass.objects[i];
        GameObject* o = pass.made[i];
        pass.At(i);
        ctx.field = "parent";
        // Without a parent of its own the entry hangs under the outside parent, if there is one,
        // and counts as a root in either case.
        GameObject* p = pass.parent;
        if (entry.contains("parent") && !entry["parent"].is_null()) {
            if (!entry["parent"].is_string()) ctx.Fail("expected an object id");
            std::string pid = entry["parent"].get<std::string>();
            // A leading '@' is optional: "@door" and "door" name the same object.
            if (!pid.empty() && pid[0] == '@') pid.erase(0, 1);
            p = ctx.findObject(pid);
            if (!p) ctx.Fail("unknown parent '" + pid + "'");
            // Walks up the links made so far, so the entry that would close a loop fails. If a
            // names b and b names a, a is linked first, then b finds itself above a.
            for (GameObject* a = p; a; a = a->parent())
                if (a == o) ctx.Fail("parent cycle");
        } else {
            pass.roots.push_back(o);
        }
        if (p) {
            // Both ends of the link are set together: Discard expects an object with a parent_ to
            // be in that parent's children_.
            o->parent_ = p;
            p->children_.push_back(o);
            o->RefreshHierarchy();
        }
    }
}

void SceneBuilder::ReadFields(Pass& pass) {
    LoadContext& ctx = pass.ctx;
    for (size_t i = 0; i < pass.objects.size(); ++i) {
        const json& entry = pass.objects[i];
        pass.At(i);
        if (!entry.contains("components")) continue;
        const auto& comps = pass.made[i]->components_;
        for (size_t k = 0; k < entry["components"].size(); ++k) {
            const json& c = entry["components"][k];
            const TypeInfo* info = comps[k]->GetTypeInfo();
            if (!c.contains("fields")) continue;
            ctx.field = info->name;
            if (!c["fields"].is_object()) ctx.Fail("\"fields\" must be an object");
            for (auto it = c["fields"].begin(); it != c["fields"].end(); ++it) {
                ctx.field = info->name + "." + it.key();
                const FieldInfo* field = info->FindField(it.key());
                if (!field) ctx.Fail("no such field");
                json value = SubstituteReferences(it.value(), ctx);
                field->read(*comps[k], value, ctx);
            }
        }
    }
}

void SceneBuilder::Discard(Pass& pass) {
    // Never enabled, so no hook is owed: unhook them from any outside parent and drop them.
    if (GameObject* parent = pass.parent)
        for (GameObject* o : pass.made)
            if (o->parent_ == parent) {
                auto& kids = parent->children_;
                kids.erase(std::find(kids.begin(), kids.end(), o));
                // Makes the loop below pick this object up; with parent_ still set it would be
                // passed over.
                o->parent_ = nullptr;
            }
    // This temporary scene takes over the parentless objects and frees them when it goes out of
    // scope. Objects linked to another made object are passed over, as they move with its tree.
    Scene discard("");
    for (GameObject* o : pass.made)
        if (!o->parent_) Lifecycle::MoveTree(o, discard);
}

void SceneBuilder::BuildSceneFile(const std::string& path, Scene& scene) {
    json document;
    try {
        document = json::parse(File::ReadAllText(path));
    } catch (const std::exception& e) {
        throw SceneLoadError(path + ": " + e.what());
    }
    LoadContext ctx;
    ctx.file = path;
    if (!document.is_object() || !document.contains("objects")) ctx.Fail("a scene needs \"objects\"");
    std::shared_ptr<const Template> scope;
    if (document.contains("templates")) {
        // Template::Parse insists on a name and an "objects" array, so the scene's templates are
        // wrapped in a template with no objects. Only its local map is of use.
        json wrapper = {
            {"template", scene.name}, {"objects", json::array()}, {"templates", document["templates"]}};
        scope = Template::Parse(wrapper, path);
    }
    std::vector<GameObject*> roots = Build(document["objects"], scene, nullptr, path, scope.get());
    // Code run by activating one root can destroy or deactivate a later one, so each is checked
    // when its turn comes.
    for (GameObject* r : roots)
        if (!r->IsDestroyed() && r->activeInHierarchy()) Lifecycle::Activate(r);
}
