#pragma once
// The process-wide accessor of the live configuration document. It caches the document that was live
// when it last loaded, and keeps it across replacements until LoadGameMeta is called again. The
// engine context owns it, so Engine::Reset starts it over with no cached document.

#include <memory>

#include "core/MainJSONData.h"

class GameMetaLoader {
public:
    // The cached document; empty until the first load.
    std::shared_ptr<MainJSONData> mainJSON;

    // The process-wide loader; no cached document after a reset.
    static GameMetaLoader& Instance();
    // Caches the save record's document, creating and loading the save record first if there is none.
    void LoadGameMeta();
    // The cached document, loading it first when none is cached.
    std::shared_ptr<MainJSONData> GetGameMeta();
};
