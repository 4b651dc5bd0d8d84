/*
 * Connects the scene's export operation to the shared exporter: it takes the document from the
 * linked server and hands it on with the copy's path. Both operations get that path from
 * SavingPath, so they refer to the same file.
 */
#include "remoteconfig/ProjectJsonExporter.h"

#include "engine/io/Log.h"
#include "engine/scene/Registry.h"
#include "remoteconfig/MetaExport.h"

void ProjectJsonExporter::Register(ClassBinder<ProjectJsonExporter>& c) {
    c.Field("remoteServer", &ProjectJsonExporter::remoteServer);
    c.Operation("ExportToJson", &ProjectJsonExporter::ExportToJson);
    c.Operation("OpenFileLocation", &ProjectJsonExporter::OpenFileLocation);
}

void ProjectJsonExporter::ExportToJson() {
    GameRemoteServer* server = remoteServer.Get();
    if (!server) {
        Log::Error("Error saving JSON file: no GameRemoteServer is set to export from");
        return;
    }
    // Shares ownership of the server's document; a null one is reported by ExportMeta.
    adSettings = server->mainData;
    ExportMeta(adSettings, SavingPath(), LogLevel::Error);
}

void ProjectJsonExporter::OpenFileLocation() {
    OpenMetaExportFolder(SavingPath());
}

std::string ProjectJsonExporter::SavingPath() const {
    return MetaExportCopyPath();
}
