#pragma once
// The export shared by the two authoring components: the document as indented JSON, written to the
// project's built-in resource file and to a copy in the persistent data folder.

#include <memory>
#include <string>

#include "core/MainJSONData.h"
#include "engine/io/Log.h"

// The project-relative resource file, relative to the working directory (the authoring project).
inline constexpr const char* kProjectMetaPath = "Assets/Resources/gameMeta.json";

// The path of the data-folder copy: persistent data folder / productName + "_Meta.json".
std::string MetaExportCopyPath();

// Writes the resource file, then copyPath, then logs "JSON file saved at: " + copyPath. The first
// failure stops it with "Error saving JSON file: " + reason at failureLevel; true when both were written.
bool ExportMeta(const std::shared_ptr<MainJSONData>& document, const std::string& copyPath,
                LogLevel failureLevel);

// Asks the platform to open the folder of copyPath, when that file exists.
void OpenMetaExportFolder(const std::string& copyPath);
