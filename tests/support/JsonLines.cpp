/*
 * Picks the JSON answers out of a run's mixed output, then groups them by path and pulls out
 * single fields, keeping the printed order at each step.
 */
#include "support/JsonLines.h"

#include <sstream>

std::vector<nlohmann::json> JsonLines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);)
        if (!l.empty() && (l[0] == '{' || l[0] == '[') && nlohmann::json::accept(l))
            lines.push_back(nlohmann::json::parse(l));
    return lines;
}

std::map<std::string, std::vector<nlohmann::json>> AnswersByPath(const std::vector<nlohmann::json>& lines) {
    std::map<std::string, std::vector<nlohmann::json>> byPath;
    for (const auto& line : lines)
        if (line.contains("path") && line["path"].is_string()) byPath[line["path"]].push_back(line);
    return byPath;
}

std::vector<nlohmann::json> Fields(const std::vector<nlohmann::json>& answers, const std::string& field) {
    std::vector<nlohmann::json> values;
    // An answer without the field still yields a null, so the result lines up index by index with
    // the answers.
    for (const auto& a : answers) values.push_back(a.contains(field) ? a[field] : nlohmann::json());
    return values;
}
