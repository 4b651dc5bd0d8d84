#include "app/GameCommands.h"

#include "app/ScriptRunner.h"
#include "core/SaveData.h"
#include "engine/io/Json.h"

void AddGameCommands(ScriptRunner& runner) {
    runner.AddCommand("print save", [](ScriptRunner& r, const ScriptRunner::Args& a) {
        if (!a.empty()) throw ScriptError("usage: print save");
        if (!SaveData::Instance) throw ScriptError("print save: there is no save record");
        r.PrintLine(ToJson(*SaveData::Instance, false));
    });
}
