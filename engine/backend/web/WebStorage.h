#pragma once
// The page's persistent folder: IndexedDB (emscripten's IDBFS) under a folder of the page's file
// system. The folder is read in once before the game starts; from then on every file the game
// finishes writing (the atomic writes end in a rename) or deletes there is saved back, and the page
// saves again when it is hidden. A write is whole in memory before any save starts (saves run
// between frames, writes inside one), and a save stores all changed files in one IndexedDB
// transaction, so a reload finds the old file or the new one, never a torn one.

#include <functional>
#include <string>

class WebStorage {
public:
    // Mounts the folder and reads the stored files in; `ready` runs once they are there (or the
    // browser refused, then with a warning logged and the folder empty).
    static void Open(const std::string& folder, std::function<void()> ready);
    // Saves the folder's changes now (one save at a time; a request meanwhile runs after it).
    static void Save();
    // Saves finished so far (tests and the page's own checks read it as Module.gallopSaves).
    static int SavesDone();
};
