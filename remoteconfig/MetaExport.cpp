/*
 * Turns a document into JSON text once and writes that same text to two files, so the resource
 * file and the copy hold the same content after a full success. An exception derived from
 * std::exception on the way becomes one log line and a false result. The caller passes in the
 * copy's path, so exporting and opening the folder can share one location.
 */
#include "remoteconfig/MetaExport.h"

#include <filesystem>
#include <stdexcept>

#include "engine/io/File.h"
#include "engine/io/Json.h"
#include "engine/io/Paths.h"
#include "engine/platform/Application.h"

std::string MetaExportCopyPath() {
    return Path::Combine(Application::persistentDataPath(), Application::productName() + "_Meta.json");
}

bool ExportMeta(const std::shared_ptr<MainJSONData>& document, const std::string& copyPath,
                LogLevel failureLevel) {
    try {
        // Thrown, not returned, so a null document is logged through the same catch at the
        // caller's level.
        if (!document) throw std::runtime_error("there is no document to export");
        const std::string text = ToJson(*document, true);
        // Resolved here so that a failure names the file in full, not relative to somewhere unsaid.
        File::WriteAllText(std::filesystem::absolute(kProjectMetaPath).string(), text);
        // If this write fails, the resource file above has already been replaced.
        File::WriteAllText(copyPath, text);
        Log::Info("JSON file saved at: " + copyPath);
        return true;
    } catch (const std::exception& e) {
        const std::string line = std::string("Error saving JSON file: ") + e.what();
        if (failureLevel == LogLevel::Error)
            Log::Error(line);
        else if (failureLevel == LogLevel::Warning)
            Log::Warning(line);
        else
            Log::Info(line);
        return false;
    }
}

void OpenMetaExportFolder(const std::string& copyPath) {
    if (File::Exists(copyPath)) Application::OpenFolder(Path::DirectoryName(copyPath));
}
