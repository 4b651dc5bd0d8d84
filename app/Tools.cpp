/*
 * Runs the authoring commands: one exports the built-in configuration document into a project
 * folder, the other prints whether an address exists. RunTool checks the tool's name, loads the
 * settings and hands over the whole argument list, name included. Status 0 means success, 1 a
 * failure while working and 2 wrong usage.
 */
#include "app/Tools.h"

#include <filesystem>
#include <iostream>

#include "engine/Engine.h"
#include "engine/io/File.h"
#include "engine/io/Json.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "engine/platform/Application.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Settings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "remoteconfig/GameRemoteServer.h"
#include "remoteconfig/ProjectJsonExporter.h"
#include "remoteconfig/URLValidator.h"

namespace {

constexpr const char* kUsage =
    "usage: gallop tools export-meta [--project DIR] [--data-dir DIR]\n"
    "       gallop tools check-url URL\n";

// Returns the status so that a caller can report and leave in one statement.
int Usage(const std::string& what) {
    std::cerr << "gallop tools: " << what << "\n" << kUsage;
    return 2;
}

// Prints what the export logged: information on stdout, errors on stderr. True when nothing failed.
bool PrintLog() {
    // An error does not end the loop; the lines after it are still printed.
    bool failed = false;
    for (const LogLine& line : Log::TakeLines()) {
        if (line.level == LogLevel::Error) {
            failed = true;
            std::cerr << line.text << "\n";
        } else {
            std::cout << line.text << "\n";
        }
    }
    return !failed;
}

// The authors' export, run outside the editor: the built-in document of the first scene handed to a
// GameRemoteServer, exported by a ProjectJsonExporter from the project folder.
int RunExportMeta(const std::vector<std::string>& args) {
    std::string project;
    std::string dataDir;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--project" || a == "--data-dir") {
            // An empty folder name is refused here because further down an empty string means the
            // option was not given.
            if (i + 1 >= args.size() || args[i + 1].empty())
                return Usage("export-meta: " + a + " expects a folder");
            (a == "--project" ? project : dataDir) = args[++i];
        } else {
            return Usage("export-meta: unexpected argument '" + a + "'");
        }
    }
    // PrintLog writes the collected lines itself after the export, so the log's own echo is turned
    // off.
    Log::SetEcho(false);
    namespace fs = std::filesystem;
    std::shared_ptr<MainJSONData> document = std::make_shared<MainJSONData>();
    try {
        // Everything named on the command line is resolved before moving into the project folder.
        const std::string builtIn = fs::absolute(Assets::PathOf("config/gameMeta.json")).string();
        if (!dataDir.empty()) Application::SetPersistentDataPath(fs::absolute(dataDir).string());
        FromJsonOverwrite(File::ReadAllText(builtIn), *document);
        // Run by hand on a fresh project, the export makes the resource folder it writes into.
        const std::string projectDir =
            fs::absolute(project.empty() ? "." : project).lexically_normal().string();
        File::CreateDirectories(Path::Combine(projectDir, "Assets/Resources"));
        // This changes the folder of the whole process and is not undone, so relative paths used
        // from here on start in the project.
        fs::current_path(projectDir);
    } catch (const std::exception& e) {
        std::cerr << "gallop tools: export-meta: " << e.what() << "\n";
        return 1;
    }

    // An empty scene is loaded first so that the objects created below have one to belong to.
    SceneManager::RegisterScene("Tools", [] {});
    SceneManager::LoadSceneNow("Tools");
    auto* server = GameObject::Create("GameRemoteServer")->AddComponent<GameRemoteServer>();
    server->mainData = document;
    auto* exporter = GameObject::Create("ProjectJsonExporter")->AddComponent<ProjectJsonExporter>();
    exporter->remoteServer = Handle<GameRemoteServer>(server);
    exporter->ExportToJson();
    // ExportToJson's outcome is judged by the log alone: a single line of level Error makes the
    // status 1.
    bool ok = PrintLog();
    Engine::Reset();
    return ok ? 0 : 1;
}

int CheckUrl(const std::vector<std::string>& args) {
    // The tool's own name is args[0], so one address makes two arguments.
    if (args.size() != 2) return Usage("check-url: expects one address");
    bool exists = URLValidator::CheckURLExists(args[1]);
    std::cout << (exists ? "true" : "false") << "\n";
    // The answer is given twice, as text and as exit status, so "false" also ends with 1.
    return exists ? 0 : 1;
}

}  // namespace

int RunTool(const std::vector<std::string>& args) {
    if (args.empty()) return Usage("name a tool");
    const std::string& tool = args[0];
    // Checked before the settings are read, so a mistyped name gives status 2 whatever state they
    // are in. The last line relies on this test to take any name but export-meta for check-url; a
    // new tool needs both changed.
    if (tool != "export-meta" && tool != "check-url") return Usage("unknown tool '" + tool + "'");
    try {
        Settings::Load(Assets::PathOf("config/settings.json"));
    } catch (const std::exception& e) {
        std::cerr << "gallop tools: " << e.what() << "\n";
        return 1;
    }
    return tool == "export-meta" ? RunExportMeta(args) : CheckUrl(args);
}
