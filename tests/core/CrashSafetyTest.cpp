// The save store under SIGKILL: a child saves in a loop and is killed at random moments; every next
// start (stale temporaries removed, then the load) finds the last record saved whole, never a reset.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <random>
#include <thread>

#include "core/QWDataBase.h"
#include "core/SaveData.h"
#include "engine/Engine.h"
#include "engine/io/File.h"
#include "engine/io/Log.h"
#include "engine/platform/Application.h"
#include "remoteconfig/GameMetaLoader.h"
#include "support/RunGallop.h"

namespace {

const char* const resetLine = "Save file modification detected, Resetting your progress !";

// Saves Coins = first, first + 1, ... for ever, reporting each number once its save has returned.
[[noreturn]] void SaveForEver(int first, int report) {
    for (int coins = first;; ++coins) {
        SaveData::Instance->Coins = coins;
        QWDataBase::SaveProgress();
        Log::Clear();
        Log::SetEcho(false);
        if (write(report, &coins, sizeof coins) != sizeof coins) _exit(1);
    }
}

bool WasReset() {
    for (const auto& l : Log::Lines())
        if (l.text == resetLine) return true;
    return false;
}

}  // namespace

// A folder in memory when the system has one: a kill is a kill on any file system, and without the
// disk's fsync latency 500 of them take a second or two.
class ShmDir {
public:
    ShmDir() {
        char tmpl[] = "/dev/shm/gallop-crash-XXXXXX";
        if (std::filesystem::is_directory("/dev/shm") && mkdtemp(tmpl)) path_ = tmpl;
    }
    ~ShmDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    std::string path() const { return path_.empty() ? fallback_.path() : path_; }
    std::string operator/(const std::string& name) const { return path() + "/" + name; }

private:
    std::string path_;
    TempDir fallback_;
};

TEST(CrashSafetyTest, EveryKillLeavesTheLastWholeSaveAndNoTemporaryFile) {
    ShmDir dir;
    Engine::Reset();
    Log::SetEcho(false);
    Application::SetPersistentDataPath(dir.path());
    SaveData::Instance = std::make_shared<SaveData>();
    QWDataBase::LoadProgress();

    std::mt19937 random(20261223);
    constexpr int kills = 500;
    int lastLoaded = SaveData::Instance->Coins, tempFilesLeft = 0, inFlightLoaded = 0;
    for (int kill = 0; kill < kills; ++kill) {
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(report[0]);
            SaveForEver(lastLoaded + 1, report[1]);
        }
        close(report[1]);
        int reported = lastLoaded;
        ASSERT_EQ(read(report[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported));
        // Anywhere from between two saves to the middle of the next few.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 1500));
        ::kill(child, SIGKILL);
        int raw = 0;
        waitpid(child, &raw, 0);
        ASSERT_TRUE(WIFSIGNALED(raw));
        for (int n; read(report[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n);) reported = n;
        close(report[0]);

        // The next start.
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (File::IsTemporaryName(entry.path().filename().string())) ++tempFilesLeft;
        File::RemoveStaleTemporaries(dir.path());
        Log::Clear();
        Log::SetEcho(false);
        SaveData::Instance = std::make_shared<SaveData>();
        QWDataBase::LoadProgress();
        ASSERT_FALSE(WasReset()) << "kill " << kill;
        // The save under way when the kill came may have been renamed into place before its report.
        const int coins = SaveData::Instance->Coins;
        ASSERT_TRUE(coins == reported || coins == reported + 1)
            << "kill " << kill << ": loaded " << coins << ", last reported " << reported;
        if (coins == reported + 1) ++inFlightLoaded;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            ASSERT_FALSE(File::IsTemporaryName(entry.path().filename().string())) << entry.path();
        ASSERT_FALSE(File::Exists(dir / "SavedGame.json.bad")) << "kill " << kill;
        lastLoaded = coins;
    }
    std::cout << kills << " kills survived; " << tempFilesLeft << " left a temporary file, " << inFlightLoaded
              << " came after the rename and before the report; " << lastLoaded << " saves in all\n";
    Engine::Reset();
    Log::SetEcho(true);
}
