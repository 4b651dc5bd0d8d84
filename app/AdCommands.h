#pragma once
// The runner's commands for the network and the ads: `net on|off`, `ad fill FORMAT on|off`,
// `ad close`, `ad reward`, `ad fail-open` and `print ads`.

class ScriptRunner;

void AddAdCommands(ScriptRunner& runner);
