/*
 * Loads settings files and checks what lookups return and what the errors say. Load also fills in
 * the application's name, identifier and version, so the fixture resets the engine after each
 * test. Failures are compared as text through Message.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/io/File.h"
#include "engine/platform/Application.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Settings.h"
#include "support/RunGallop.h"

class SettingsTest : public ::testing::Test {
protected:
    void TearDown() override { Engine::Reset(); }
    // Only std::runtime_error becomes text; another exception type escapes and fails the test.
    static std::string Message(const std::function<void()>& f) {
        try {
            f();
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "(no error)";
    }
    TempDir dir;
};

TEST_F(SettingsTest, TheShippedFileNamesTheApplication) {
    Settings::Load(Assets::PathOf("config/settings.json"));
    EXPECT_EQ(Application::productName(), "Gallop");
    EXPECT_EQ(Application::identifier(), "com.quarrow.gallop");
    // Compared as a number, so 1 and 1.0 both pass.
    EXPECT_EQ(std::stof(Application::version()), 1.0f);
    EXPECT_EQ(Settings::GetString("mainJsonFileUrl"), "http://127.0.0.1:8642/gameMeta.json");
}

TEST_F(SettingsTest, OverrideWinsAndMissingKeysNameKeyAndFile) {
    std::string path = dir / "settings.json";
    File::WriteAllText(path, R"({"mainJsonFileUrl": "http://127.0.0.1:1/a.json", "count": 3})");
    Settings::Load(path);
    Settings::Override("mainJsonFileUrl", "http://127.0.0.1:2/b.json");
    EXPECT_EQ(Settings::GetString("mainJsonFileUrl"), "http://127.0.0.1:2/b.json");
    ASSERT_NE(Settings::Find("count"), nullptr);
    EXPECT_EQ(*Settings::Find("count"), 3);
    EXPECT_EQ(Settings::Find("nothing"), nullptr);
    EXPECT_EQ(Message([] { Settings::GetString("nothing"); }), "setting 'nothing' is missing in " + path);
    // The number 3 is found by Find but refused by GetString, not turned into text.
    EXPECT_EQ(Message([] { Settings::GetString("count"); }), "setting 'count' in " + path + " is not a text");
}

TEST_F(SettingsTest, UnreadableFilesNameTheFile) {
    File::WriteAllText(dir / "broken.json", "{");
    File::WriteAllText(dir / "list.json", "[]");
    // The three cases are no file, JSON cut short, and valid JSON whose top level is not an
    // object. A load that succeeds fails the check too, as "(no error)" does not contain the path.
    for (const std::string& path : {dir / "missing.json", dir / "broken.json", dir / "list.json"}) {
        EXPECT_NE(Message([&] { Settings::Load(path); }).find(path), std::string::npos) << path;
    }
}
