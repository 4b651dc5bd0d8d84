#pragma once
// The runner's answers in a run's output: every line that is a JSON object or array, and the answers
// about objects (`print object`, `print rect`) by the path they name.

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// The lines of `out` that are whole JSON objects or arrays, parsed; other lines (the game's log, as
// "[info] ...") are left out.
std::vector<nlohmann::json> JsonLines(const std::string& out);

// The answers among `lines` that carry a "path", grouped by it, each path's in the order printed.
std::map<std::string, std::vector<nlohmann::json>> AnswersByPath(const std::vector<nlohmann::json>& lines);

// One field of each answer, e.g. Fields(byPath["coinTxt"], "text") -> {"3", "5"}.
std::vector<nlohmann::json> Fields(const std::vector<nlohmann::json>& answers, const std::string& field);
