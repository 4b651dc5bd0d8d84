#pragma once
// Authoring tool: exports the remote-sync component's built-in document as indented JSON to the
// project's resource file and to a copy in the persistent data folder. Nothing in the game reads them.

#include <memory>
#include <string>

#include "core/MainJSONData.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RegistryFwd.h"
#include "remoteconfig/GameRemoteServer.h"

class ProjectJsonExporter : public Component {
public:
    Handle<GameRemoteServer> remoteServer;  // whose mainData is exported (set by the authors)

    // Binds the scene field and the two operations.
    static void Register(ClassBinder<ProjectJsonExporter>& c);

    // Writes remoteServer's built-in document to both files; failures are logged at error level.
    void ExportToJson();
    // Opens the folder of the data-folder copy when there is one.
    void OpenFileLocation();

private:
    std::string SavingPath() const;
    std::shared_ptr<MainJSONData> adSettings;  // the document last exported
};
