#pragma once
// A small disk of its own (a tmpfs mounted on a fresh folder) for tests of a data folder that fills
// up or turns read-only, the way a phone's storage does. Mounting needs root or CAP_SYS_ADMIN; where
// the system refuses, mounted() is false and why() says so, for the test to skip with that message.

#include <cstddef>
#include <string>

class SmallDisk {
public:
    explicit SmallDisk(size_t bytes = 1 << 20);
    ~SmallDisk();  // unmounts and removes the folder
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }  // why mounting failed
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    // Writes a filler file until not one more byte fits.
    void Fill();
    // Remounts the disk read-only: every write fails with EROFS, root's included.
    void MakeReadOnly();

private:
    std::string path_;
    std::string options_;
    bool mounted_ = false;
    std::string why_;
};
