/*
 * Reads and writes whole files, turning failed reads and writes into FileError. WriteAllText,
 * WriteAllBytes and Copy pass a fill function to WriteAtomically, which owns the temporary file
 * from creation to rename; KeepAside goes through Copy. Nothing is kept between calls, but the
 * names built in WriteAtomically must match the pattern in IsTemporaryName, because
 * RemoveStaleTemporaries picks what to delete by it.
 */
#include "engine/io/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>

#include "engine/io/Paths.h"

namespace {
// error comes in by value, so building the message cannot disturb the errno the caller saw.
[[noreturn]] void Fail(std::string_view what, const std::string& path, int error) {
    throw FileError(std::string(what) + " " + path + ": " + std::strerror(error), error);
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Loops because write may take fewer bytes than asked: of 100 it may accept 60, leaving the
// pointer 60 further on and 40 to go. On false, errno still holds the cause, and callers read it
// at once.
bool WriteFully(int fd, const void* data, size_t size) {
    auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Writes through `fill` into a temporary file beside path, syncs it and renames it over path.
// `fill` returns 0 on success or an errno value.
void WriteAtomically(const std::string& path, const std::function<int(int fd)>& fill) {
    std::string folder = Path::DirectoryName(path);
    std::string name = ".";
    name.append(Path::FileName(path)).append(".tmp-XXXXXX");
    // For "save/a.json" this gives "save/.a.json.tmp-XXXXXX", whose X's mkstemp replaces in place.
    // It sits in the target's folder because rename cannot cross file systems.
    std::string temp = Path::Combine(folder, name);
    int fd = ::mkstemp(temp.data());
    if (fd < 0) Fail("cannot write", path, errno);
    int error = fill(fd);
    // mkstemp gives access to the owner alone, so the mode is widened first. The first error is
    // kept and later steps are skipped, except close, which must run regardless. fsync precedes
    // rename so the final name does not point at data still unwritten.
    if (error == 0 && ::fchmod(fd, 0644) != 0) error = errno;
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && std::rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        Fail("cannot write", path, error);
    }
    // The rename itself reaches the disk only with the folder's entry; a failure here loses nothing.
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

template <class Buffer>
Buffer ReadAll(const std::string& path) {
    FilePtr f(std::fopen(path.c_str(), "rb"));
    if (!f) Fail("cannot read", path, errno);
    Buffer data;
    char chunk[65536];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, f.get())) > 0) data.insert(data.end(), chunk, chunk + n);
    // fread returns 0 both at the end and on an error; ferror tells a complete file from a cut
    // one.
    if (std::ferror(f.get())) Fail("cannot read", path, errno ? errno : EIO);
    return data;
}
}  // namespace

bool File::Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool File::DirectoryExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

std::string File::ReadAllText(const std::string& path) {
    return ReadAll<std::string>(path);
}

std::vector<uint8_t> File::ReadAllBytes(const std::string& path) {
    return ReadAll<std::vector<uint8_t>>(path);
}

void File::WriteAllText(const std::string& path, std::string_view text) {
    WriteAtomically(path, [&](int fd) { return WriteFully(fd, text.data(), text.size()) ? 0 : errno; });
}

void File::WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    WriteAtomically(path, [&](int fd) { return WriteFully(fd, bytes.data(), bytes.size()) ? 0 : errno; });
}

void File::Delete(const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) Fail("cannot delete", path, errno);
}

void File::Copy(const std::string& from, const std::string& to) {
    // Streamed, so a video creative is not held in memory whole.
    FilePtr source(std::fopen(from.c_str(), "rb"));
    if (!source) Fail("cannot read", from, errno);
    int readError = 0;
    // A read error partway comes back non-zero, so the temporary is dropped and a shortened copy
    // never replaces the target.
    WriteAtomically(to, [&](int fd) {
        char chunk[65536];
        size_t n = 0;
        while ((n = std::fread(chunk, 1, sizeof chunk, source.get())) > 0) {
            if (!WriteFully(fd, chunk, n)) return errno;
        }
        if (std::ferror(source.get())) readError = errno ? errno : EIO;
        return readError;
    });
}

void File::CreateDirectories(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) throw FileError("cannot create folder " + path + ": " + ec.message(), ec.value());
}

std::string File::KeepAside(const std::string& path) {
    std::string aside = path + ".bad";
    // A folder of that name counts as taken too, since a file cannot be renamed over it.
    for (int n = 2; Exists(aside) || DirectoryExists(aside); ++n) aside = path + ".bad." + std::to_string(n);
    Copy(path, aside);
    return aside;
}

bool File::IsTemporaryName(std::string_view name) {
    // "." + at least one character + ".tmp-" + the six characters mkstemp fills in.
    constexpr std::string_view mark = ".tmp-";
    if (name.size() < 1 + 1 + mark.size() + 6 || name.front() != '.') return false;
    // For ".a.json.tmp-k3Zx9Q", 18 characters long, the mark must start at 18 - 6 - 5 = 7.
    // Counting from the end lets the name itself contain ".tmp-".
    const size_t at = name.size() - 6 - mark.size();
    if (name.substr(at, mark.size()) != mark) return false;
    for (char c : name.substr(name.size() - 6))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

int File::RemoveStaleTemporaries(const std::string& folder) {
    std::error_code ec;
    int removed = 0;
    // A folder that cannot be opened yields 0, and an error while stepping ends the scan with the
    // count so far.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError) || !IsTemporaryName(it->path().filename().string())) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}
