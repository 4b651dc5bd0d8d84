#pragma once
// Builds objects from the scene-file form (a scene's "objects" or a template's). Internal to engine/.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class GameObject;
class Scene;
class Template;
struct LoadContext;

class SceneBuilder {
public:
    // Creates the objects of `objects` in `scene`, under `parent` when given, and reads their fields.
    // No hook runs: the caller activates the returned roots. On an error (SceneLoadError naming
    // file, object and field) the objects made so far are removed again.
    static std::vector<GameObject*> Build(const nlohmann::ordered_json& objects, Scene& scene,
                                          GameObject* parent, const std::string& file, const Template* scope);

    // Reads a scene file into `scene` and enables its active objects.
    static void BuildSceneFile(const std::string& path, Scene& scene);

private:
    struct Pass;
    static void MakeObjects(Pass& pass);  // objects and their components, no fields yet
    static void AttachComponents(GameObject& o, const nlohmann::ordered_json& components, LoadContext& ctx);
    static void LinkHierarchy(Pass& pass);  // parents, and which objects are the roots
    static void ReadFields(Pass& pass);     // field values, references resolved
    static void Discard(Pass& pass);        // after a failure: the objects made go again
};
