/*
 * Writes, reads, copies and deletes real files, each test in its own TempDir, and checks what else
 * is left in the folder as well as the contents. Entries makes a stray temporary file show up as
 * an extra name, and Message turns a thrown error into text that can be compared. One test lowers
 * a limit of the whole process and must put it back before it goes on.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "engine/io/File.h"
#include "support/RunGallop.h"

namespace {
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
    // directory_iterator promises no order. Capitals sort first, so SavedGame.json comes before
    // copy.bin.
    std::sort(names.begin(), names.end());
    return names;
}

std::string Message(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    // No expected error text matches this, so a call that wrongly succeeds fails its check.
    return "(no error)";
}
}  // namespace

TEST(FileTest, WritesReplaceWholeAndLeaveNoTemporaryFile) {
    TempDir dir;
    std::string path = dir / "SavedGame.json";
    File::WriteAllText(path, "a much longer first version of the file");
    // Shorter than the first text, so a tail left over from it would show.
    File::WriteAllText(path, "short");
    EXPECT_EQ(File::ReadAllText(path), "short");
    File::WriteAllBytes(path, {0, 1, 2, 255});
    EXPECT_EQ(File::ReadAllBytes(path), (std::vector<uint8_t>{0, 1, 2, 255}));
    File::Copy(path, dir / "copy.bin");
    EXPECT_EQ(File::ReadAllBytes(dir / "copy.bin"), (std::vector<uint8_t>{0, 1, 2, 255}));
    EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"SavedGame.json", "copy.bin"}));
    EXPECT_TRUE(File::Exists(path));
    EXPECT_FALSE(File::Exists(dir.path()));  // a folder is not a file
}

TEST(FileTest, EmptyAndLargeFilesRoundTrip) {
    TempDir dir;
    File::WriteAllText(dir / "empty", "");
    EXPECT_EQ(File::ReadAllText(dir / "empty"), "");
    // 196625 bytes, no multiple of 64 KiB; the NUL at 70000 would cut the text short if it were
    // handled as a C string.
    std::string big(3 * 65536 + 17, 'x');
    big[70000] = '\0';
    File::WriteAllText(dir / "big", big);
    EXPECT_EQ(File::ReadAllText(dir / "big"), big);
}

TEST(FileTest, FailuresNameThePath) {
    TempDir dir;
    std::string missing = dir / "no/such/folder/file.json";
    EXPECT_EQ(Message([&] { File::WriteAllText(missing, "x"); }),
              "cannot write " + missing + ": No such file or directory");
    EXPECT_EQ(Message([&] { File::ReadAllText(dir / "nothing"); }),
              "cannot read " + (dir / "nothing") + ": No such file or directory");
    EXPECT_NE(Message([&] { File::Copy(dir / "nothing", dir / "to"); }).find(dir / "nothing"),
              std::string::npos);
    EXPECT_FALSE(File::Exists(dir / "to"));
}

TEST(FileTest, AFailedWriteKeepsTheOldFile) {
    TempDir dir;
    std::string path = dir / "SavedGame.json";
    File::WriteAllText(path, "old progress");
    // A file size limit makes the write itself fail half way, as a full disk would.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit drops, so the process may raise it again.
    small.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    // With SIGXFSZ ignored, writing 4096 bytes past the 1024 limit fails with an error instead of
    // killing the process. Message catches the throw, so the two restoring lines below still run.
    std::string error = Message([&] { File::WriteAllText(path, std::string(4096, 'n')); });
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(error, "cannot write " + path + ": File too large");
    EXPECT_EQ(File::ReadAllText(path), "old progress");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"SavedGame.json"});
}

TEST(FileTest, DeleteAndCreateDirectories) {
    TempDir dir;
    File::Delete(dir / "missing");  // no error
    File::WriteAllText(dir / "f", "x");
    File::Delete(dir / "f");
    EXPECT_FALSE(File::Exists(dir / "f"));
    File::CreateDirectories(dir / "a/b/c");
    EXPECT_TRUE(File::DirectoryExists(dir / "a/b/c"));
    File::CreateDirectories(dir / "a/b/c");  // already there: fine
    File::WriteAllText(dir / "plain", "x");
    // A plain file stands where the parent folder would have to be.
    EXPECT_NE(Message([&] { File::CreateDirectories(dir / "plain/sub"); }).find(dir / "plain/sub"),
              std::string::npos);
}
