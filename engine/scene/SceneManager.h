#pragma once
// Scenes by name. A scene is built from assets/scenes/NAME.scene.json, or by a function (tests).
// Loading replaces the active scene at the end of the frame: every object not kept across loads is
// disabled and destroyed, then the new scene's objects are created and enabled.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class Scene;

// Progress of a background load; done once the new scene is in place.
struct AsyncOperation {
    bool isDone = false;
    float progress = 0;
};

class SceneManager {
public:
    // The scenes and their registrations, owned by the engine context. Going away, it disables and
    // destroys every object, the active scene's and the persistent set's.
    struct State {
        using Source = std::variant<std::string, std::function<void()>>;  // a file, or a build function
        struct PendingLoad {
            std::string name;
            uint64_t dueFrame;
            std::shared_ptr<AsyncOperation> operation;
        };

        std::map<std::string, Source, std::less<>> registered;
        std::unique_ptr<Scene> active;
        std::unique_ptr<Scene> persistent;
        std::optional<PendingLoad> pending;
        uint64_t loadCount = 0;
        bool inFrame = false;  // the frame loop is running a frame: a plain load belongs to it

        State();
        ~State();
    };

    static void RegisterScene(std::string name, std::string file);             // built from a file
    static void RegisterScene(std::string name, std::function<void()> build);  // built in code
    static void RegisterScenesIn(const std::string& folder);  // every NAME.scene.json in folder
    static bool IsRegistered(std::string_view name);

    static void LoadScene(std::string_view name);  // plain: at the end of this frame
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);  // end of next frame
    static void LoadSceneNow(std::string_view name);  // at once (the first scene; tests)

    static bool LoadDueBy(uint64_t frame);  // a requested switch is made in that frame or before
    static uint64_t LoadCount();  // scenes loaded so far; changes whenever the active scene is replaced
    static std::string GetActiveSceneName();  // name of the active scene ("" before the first)
    static Scene& ActiveScene();
    static Scene& PersistentScene();            // objects kept across scene loads
    static std::vector<Scene*> LoadedScenes();  // persistent set first, then the active scene

    static void ApplyPendingLoad();        // frame loop: performs a requested switch when it is due
    static void SetInFrame(bool inFrame);  // frame loop: a frame begins or ends
};
