/*
 * Pins down how the data folder and asset root are chosen from explicit settings, environment
 * variables and defaults, and how URL opening and the application flags keep their state. That
 * state is static, so the fixture calls Engine::Reset before and after each test. Environment
 * variables belong to the process instead, so the path tests change them through ScopedEnv, which
 * undoes each change when its scope ends.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/Engine.h"
#include "engine/io/File.h"
#include "engine/io/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Assets.h"
#include "support/RunGallop.h"

namespace {
// Sets or clears an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // A null value clears the variable. The old value is copied into a string first, since a later
    // setenv or unsetenv may invalidate the pointer getenv returned; the name is kept only as a
    // pointer and has to outlive the object.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        // No saved value means the variable was absent, which is not the same as being empty, so
        // it is removed again.
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};
}  // namespace

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
    }
    void TearDown() override {
        Engine::Reset();
        Log::SetEcho(true);
    }
    TempDir dir;
};

TEST_F(ApplicationTest, DataFolderPrecedenceAndCreation) {
    // All three variables are pinned, so the machine's own environment cannot decide the result.
    ScopedEnv home("HOME", dir.path().c_str());
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv data("GALLOP_DATA_DIR", nullptr);
    EXPECT_EQ(Application::persistentDataPath(), dir / ".local/share/gallop");
    EXPECT_TRUE(File::DirectoryExists(dir / ".local/share/gallop"));
    {
        ScopedEnv xdgSet("XDG_DATA_HOME", (dir / "xdg").c_str());
        EXPECT_EQ(Application::persistentDataPath(), dir / "xdg/gallop");
        // GALLOP_DATA_DIR beats XDG_DATA_HOME and is used as it stands, without the gallop
        // subfolder the other two get.
        ScopedEnv dataSet("GALLOP_DATA_DIR", (dir / "env").c_str());
        EXPECT_EQ(Application::persistentDataPath(), dir / "env");
        Application::SetPersistentDataPath(dir / "flag");
        EXPECT_EQ(Application::persistentDataPath(), dir / "flag");
        EXPECT_TRUE(File::DirectoryExists(dir / "flag"));
    }
}

TEST_F(ApplicationTest, OpenUrlIsRecordedLoggedAndHandedToTheOpener) {
    std::vector<std::string> opened;
    // With no opener set yet, this address is recorded and logged but does not reach the opened
    // list.
    Application::OpenURL("https://example.com/a");
    Application::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    Application::OpenURL("https://example.com/b");
    EXPECT_EQ(Application::OpenedUrls(),
              (std::vector<std::string>{"https://example.com/a", "https://example.com/b"}));
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/b"});
    ASSERT_EQ(Log::Lines().size(), 2u);
    EXPECT_EQ(Log::Lines()[1].text, "OpenURL: https://example.com/b");
}

TEST_F(ApplicationTest, FlagsStartInTheRunningStateAndReset) {
    EXPECT_TRUE(Application::isFocused());
    EXPECT_TRUE(Application::internetReachable());
    EXPECT_FALSE(Application::QuitRequested());
    Application::SetFocused(false);
    Application::SetInternetReachable(false);
    Application::SetScreenSleep(SleepTimeout::NeverSleep);
    Application::Quit();
    EXPECT_FALSE(Application::isFocused());
    EXPECT_FALSE(Application::internetReachable());
    EXPECT_EQ(Application::ScreenSleep(), -1);
    EXPECT_TRUE(Application::QuitRequested());
    Engine::Reset();
    EXPECT_TRUE(Application::isFocused());
    EXPECT_FALSE(Application::QuitRequested());
}

TEST_F(ApplicationTest, AssetRootFollowsTheEnvironmentThenTheSourceTree) {
    {
        ScopedEnv assets("GALLOP_ASSET_DIR", dir.path().c_str());
        EXPECT_EQ(Assets::Root(), dir.path());
        EXPECT_EQ(Assets::PathOf("config/settings.json"), dir / "config/settings.json");
    }
    // The inner guard has ended, so this one saves and clears the variable's original value.
    ScopedEnv assets("GALLOP_ASSET_DIR", nullptr);
    EXPECT_EQ(Assets::Root(), GALLOP_SOURCE_DIR "/assets");
    Assets::SetRoot(dir.path());
    EXPECT_EQ(Assets::Root(), dir.path());
    Assets::SetRoot("");
}
