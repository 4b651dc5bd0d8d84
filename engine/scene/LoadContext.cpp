/*
 * Composes the error location from the parts that are set; an empty object or field is left out.
 */
#include "engine/scene/LoadContext.h"

void LoadContext::Fail(const std::string& what) const {
    std::string where = file.empty() ? std::string("<scene>") : file;
    if (!object.empty()) where += ": object '" + object + "'";
    if (!field.empty()) where += ", field '" + field + "'";
    throw SceneLoadError(where + ": " + what);
}
