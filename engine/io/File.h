#pragma once
// Whole-file operations. Every write goes to a temporary file in the same folder, is flushed to disk
// and renamed over the target, so a crash leaves the old file or the new one, never a torn one.
// Failures throw FileError naming the path and the system's reason.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A file operation that failed: "cannot write PATH: No space left on device". error() is the
// system's error number (ENOSPC, EROFS, ...), so a caller can tell the player why in a word.
class FileError : public std::runtime_error {
public:
    FileError(const std::string& what, int error) : std::runtime_error(what), error_(error) {}
    int error() const { return error_; }

private:
    int error_;
};

class File {
public:
    // True when path names an existing file (not a folder).
    static bool Exists(const std::string& path);
    // True when path names an existing folder.
    static bool DirectoryExists(const std::string& path);
    // The whole file as text.
    static std::string ReadAllText(const std::string& path);
    // The whole file as bytes.
    static std::vector<uint8_t> ReadAllBytes(const std::string& path);
    // Creates or replaces the file with text, atomically.
    static void WriteAllText(const std::string& path, std::string_view text);
    // Creates or replaces the file with bytes, atomically.
    static void WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes);
    // Removes the file; a missing file is not an error.
    static void Delete(const std::string& path);
    // Copies from over to, atomically (to is replaced whole).
    static void Copy(const std::string& from, const std::string& to);
    // Creates the folder and its missing parents.
    static void CreateDirectories(const std::string& path);
    // Copies path to the first free name of path + ".bad", ".bad.2", ".bad.3"... and returns it, so an
    // unreadable file kept aside never replaces one kept before.
    static std::string KeepAside(const std::string& path);
    // Removes the temporary files an interrupted write left in folder (".NAME.tmp-XXXXXX", the names
    // the writes above use); returns how many. Run at start-up, before anything writes there.
    static int RemoveStaleTemporaries(const std::string& folder);
    // True for a name of that form.
    static bool IsTemporaryName(std::string_view fileName);
};
