/*
 * Runs the path helpers over tables of input and expected output, covering joining, splitting,
 * checking a bare file name, and confining a stored path to a folder. The checks work on text, so
 * the folders named need not exist. The last two tables matter most when changing the code, as
 * they fix which names and stored paths are refused.
 */
#include <gtest/gtest.h>

#include "engine/io/Paths.h"

TEST(PathTest, Combine) {
    struct Case {
        const char *a, *b, *joined;
    };
    // One slash joins the parts however many end the first, so "/data//" and "x" give "/data/x".
    // An absolute second part replaces the first, and an empty part leaves the other as it is.
    for (Case c : {Case{"/data", "SavedGame.json", "/data/SavedGame.json"},
                   Case{"/data/", "SavedGame.json", "/data/SavedGame.json"}, Case{"/data//", "x", "/data/x"},
                   Case{"/data", "/other/file.png", "/other/file.png"}, Case{"", "file.png", "file.png"},
                   Case{"/data", "", "/data"}, Case{"/", "x", "/x"}, Case{"rel", "sub/x", "rel/sub/x"}}) {
        EXPECT_EQ(Path::Combine(c.a, c.b), c.joined) << c.a << " + " << c.b;
    }
}

TEST(PathTest, FileNameAndDirectoryName) {
    struct Case {
        const char *path, *file, *dir;
    };
    // The root keeps its slash as a directory, and a trailing slash means an empty file name, not
    // "data".
    for (Case c :
         {Case{"/data/SavedGame.json", "SavedGame.json", "/data"},
          Case{"SavedGame.json", "SavedGame.json", ""}, Case{"/x", "x", "/"}, Case{"/data/", "", "/data"}}) {
        EXPECT_EQ(Path::FileName(c.path), c.file) << c.path;
        EXPECT_EQ(Path::DirectoryName(c.path), c.dir) << c.path;
    }
}

TEST(PathTest, IsPlainFileName) {
    struct Case {
        std::string name;
        bool plain;
    };
    // The limit lies between 200 and 201 characters. Only the exact names "." and ".." are refused
    // for their dots, so "..x" passes. The NUL case gives its length, since a plain literal would
    // end at the NUL and become the valid name "a".
    for (const Case& c :
         {Case{"Desert Rally.mp4", true}, Case{"a", true}, Case{".hidden", true}, Case{"..x", true},
          Case{std::string(200, 'n'), true}, Case{"", false}, Case{".", false}, Case{"..", false},
          Case{"a/b", false}, Case{"a\\b", false}, Case{"/etc", false}, Case{std::string("a\0b", 3), false},
          Case{"tab\tname", false}, Case{"new\nline", false}, Case{"del\x7f", false},
          Case{std::string(201, 'n'), false}}) {
        EXPECT_EQ(Path::IsPlainFileName(c.name), c.plain) << '"' << c.name << '"';
    }
}

TEST(PathTest, ResolveInsideKeepsStoredPathsInTheirFolder) {
    struct Case {
        const char *folder, *stored;
        std::optional<std::string> resolved;
    };
    // Dots are resolved before the check: "a/../../etc/passwd" under "/data" becomes
    // "/etc/passwd", which is outside. Whole folder names must match, or "/data2/icon.png" would
    // pass by its prefix "/data". A path that resolves to the folder itself gives nullopt too.
    for (const Case& c : {
             Case{"/data", "icon.png", "/data/icon.png"},
             Case{"/data/", "icon.png", "/data/icon.png"},
             Case{"/data", "/data/icon.png", "/data/icon.png"},
             Case{"/data", "sub/../icon.png", "/data/icon.png"},
             Case{"/data", "./a/./b.png", "/data/a/b.png"},
             Case{"/data", "../etc/passwd", std::nullopt},
             Case{"/data", "a/../../etc/passwd", std::nullopt},
             Case{"/data", "/etc/passwd", std::nullopt},
             Case{"/data", "/data2/icon.png", std::nullopt},
             Case{"/data", "/data/../data2/x", std::nullopt},
             Case{"/data", "", std::nullopt},
             Case{"/data", ".", std::nullopt},
             Case{"/data", "sub/..", std::nullopt},
             Case{"", "icon.png", std::nullopt},
         }) {
        EXPECT_EQ(Path::ResolveInside(c.folder, c.stored), c.resolved) << c.folder << " + " << c.stored;
    }
}
