/*
 * Mounts a size-limited tmpfs on a fresh folder and keeps the option string, so the read-only
 * remount repeats the same size and mode. A refused mount is recorded in why_, not thrown.
 */
#include "support/SmallDisk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

SmallDisk::SmallDisk(size_t bytes) : options_("size=" + std::to_string(bytes) + ",mode=0755") {
    char tmpl[] = "/tmp/gallop-disk-XXXXXX";
    if (!::mkdtemp(tmpl)) throw std::runtime_error(std::string("mkdtemp: ") + std::strerror(errno));
    path_ = tmpl;
    if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, options_.c_str()) == 0)
        mounted_ = true;
    else
        why_ = "cannot mount a small tmpfs on " + path_ + " (" + std::strerror(errno) +
               "); run the tests as root to cover a full or read-only data folder";
}

SmallDisk::~SmallDisk() {
    // MNT_DETACH takes the disk off the folder even while files on it are open, so the folder can
    // then be removed.
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void SmallDisk::Fill() {
    int fd = ::open((path_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) throw std::runtime_error("cannot make the filler: " + std::string(std::strerror(errno)));
    std::vector<char> chunk(64 * 1024, 'x');
    // Each size is written until it fails, then halved, from 65536 bytes down to 1, so the last
    // small gap fills too.
    for (size_t size = chunk.size(); size > 0; size /= 2)
        while (::write(fd, chunk.data(), size) > 0) {
        }
    ::close(fd);
}

void SmallDisk::MakeReadOnly() {
    if (::mount("tmpfs", path_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, options_.c_str()) != 0)
        throw std::runtime_error("cannot remount " + path_ + " read-only: " + std::strerror(errno));
}
