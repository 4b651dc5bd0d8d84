/*
 * Keeps a folder of the page's in-memory file system backed by IndexedDB. Open mounts it and
 * starts an asynchronous read, whose end calls WebStorageLoaded and so the ready callback.
 * Renames, deletions and Save all lead to SaveStore, which runs one sync at a time and reports
 * each result to WebStorageSaved.
 */
#include "engine/backend/web/WebStorage.h"

#include <emscripten.h>

#include "engine/io/Log.h"

namespace {

std::function<void()> whenReady;
int savesDone = 0;

// Mounts IDBFS at the folder, reads it in, and watches the renames and deletions under it.
// clang-format off
EM_JS(void, MountStore, (const char* where), {
    var folder = UTF8ToString(where);
    FS.mkdirTree(folder);
    FS.mount(IDBFS, {}, folder);
    var inside = function(path) { return typeof path == 'string' && (path == folder || path.startsWith(folder + '/')); };
    var rename = FS.rename;
    FS.rename = function(from, to) {
        // The real rename runs first: if it throws, no save is requested.
        var r = rename.apply(FS, arguments);
        if (inside(to)) Module['_WebStorageChanged']();
        return r;
    };
    var unlink = FS.unlink;
    FS.unlink = function(path) {
        var r = unlink.apply(FS, arguments);
        if (inside(path)) Module['_WebStorageChanged']();
        return r;
    };
    FS.syncfs(true, function(error) { Module['_WebStorageLoaded'](error ? 1 : 0); });
    // clang-format on
});

// One save at a time: a request during a save runs once it ends.
// clang-format off
EM_JS(void, SaveStore, (), {
    var store = Module['gallopStore'] || (Module['gallopStore'] = {busy : false, again : false});
    // clang-format on
    if (store.busy) {
        // A flag, not a count: three requests during one save lead to a single further save.
        store.again = true;
        return;
    }
    store.busy = true;
    FS.syncfs(
        false, function(error) {
            // Cleared before the follow-up below, which would otherwise find the store busy and
            // only set the flag again.
            store.busy = false;
            Module['_WebStorageSaved'](error ? 1 : 0);
            if (store.again) {
                store.again = false;
                Module['_WebStorageChanged']();
            }
        });
});

// clang-format off
EM_JS(void, PublishSaves, (int count), { Module['gallopSaves'] = count; });
// clang-format on

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void WebStorageLoaded(int failed) {
    if (failed) Log::Warning("storage: the browser's stored files could not be read; starting without them");
    // Runs after a failed read too. Moved to a local first, so a callback that calls Open again
    // does not overwrite the function being run.
    if (auto ready = std::move(whenReady)) ready();
}

EMSCRIPTEN_KEEPALIVE void WebStorageChanged() {
    SaveStore();
}

EMSCRIPTEN_KEEPALIVE void WebStorageSaved(int failed) {
    if (failed) {
        Log::Warning("storage: the browser did not save the game's files");
        return;
    }
    PublishSaves(++savesDone);
}
}

void WebStorage::Open(const std::string& folder, std::function<void()> ready) {
    // Set before mounting, because the end of the read looks for it.
    whenReady = std::move(ready);
    MountStore(folder.c_str());
}

void WebStorage::Save() {
    SaveStore();
}

int WebStorage::SavesDone() {
    return savesDone;
}
