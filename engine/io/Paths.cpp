/*
 * Joins, splits and checks paths as text, with '/' as the separator and without consulting the
 * disk. ResolveInside builds on Combine, where an absolute stored path replaces the folder, so the
 * result must still pass the comparison of elements.
 */
#include "engine/io/Paths.h"

#include <filesystem>

std::string Path::Combine(std::string_view a, std::string_view b) {
    if (a.empty() || (!b.empty() && b.front() == '/')) return std::string(b);
    if (b.empty()) return std::string(a);
    // Trailing slashes shrink to one, and a lone "/" stays: "data//" with "x" gives "data/x", "/"
    // with "x" gives "/x".
    std::string joined(a);
    while (joined.size() > 1 && joined.back() == '/') joined.pop_back();
    if (joined.back() != '/') joined += '/';
    joined += b;
    return joined;
}

std::string Path::FileName(std::string_view path) {
    auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string Path::DirectoryName(std::string_view path) {
    auto slash = path.rfind('/');
    if (slash == std::string_view::npos) return "";
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

bool Path::IsPlainFileName(std::string_view name) {
    if (name.empty() || name.size() > 200 || name == "." || name == "..") return false;
    // Unsigned, so UTF-8 bytes from 0x80 up are not taken for negative values below 0x20.
    for (unsigned char c : name) {
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

std::optional<std::string> Path::ResolveInside(std::string_view folder, std::string_view stored) {
    namespace fs = std::filesystem;
    if (folder.empty()) return std::nullopt;
    fs::path base = fs::path(std::string(folder)).lexically_normal();
    fs::path resolved = fs::path(Combine(folder, stored)).lexically_normal();
    // "data/" normalises to "data/" with an empty last element; compare whole elements only.
    auto b = base.begin(), bEnd = base.end();
    if (b != bEnd && std::prev(bEnd)->empty()) --bEnd;
    auto r = resolved.begin(), rEnd = resolved.end();
    // With folder "data/save", stored "../x" becomes "data/x" and fails where "x" meets "save"; a
    // plain text prefix test would let "data/save2" through.
    for (; b != bEnd; ++b, ++r) {
        if (r == rEnd || *r != *b) return std::nullopt;
    }
    // The folder itself is not a file inside it.
    if (r == rEnd || r->empty() || *r == "..") return std::nullopt;
    return resolved.string();
}
