#pragma once
// Where the house-ad creatives of a promoted game live on disk. A game name comes from a downloaded
// document, so every path is checked to stay inside the persistent data folder before it is used.

#include <optional>
#include <string>
#include <string_view>

// Full path of gameName + suffix ("_icon.png", ...) in the persistent data folder; nullopt when the
// name is not a plain file name (empty, "..", separators, control characters, too long).
std::optional<std::string> CreativePath(const std::string& gameName, std::string_view suffix);

// Where a download puts the file before its set is complete: gameName + suffix in the data folder's
// "incoming" folder; nullopt for a name that is not a plain file name. The live set's files stay
// where they are until every file of the new set is in.
std::optional<std::string> StagedCreativePath(const std::string& gameName, std::string_view suffix);

// Empties the "incoming" folder (creating it when missing): what an interrupted download left.
void ClearStagedCreatives();
// Removes the "incoming" folder with whatever is left in it.
void RemoveStagedCreatives();
// Moves a staged file over the file at `to` (same folder tree, so one rename); throws naming both.
void PromoteStagedCreative(const std::string& staged, const std::string& to);

// A stored creative path (full, or relative to the data folder) resolved inside the persistent data
// folder; nullopt when it points anywhere else.
std::optional<std::string> ResolveStoredCreativePath(std::string_view stored);

// The name in double quotes with quotes, backslashes and control characters escaped, for the log.
std::string QuotedFileName(std::string_view name);
