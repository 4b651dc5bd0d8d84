/*
 * Checks the preference store against a real file in a temporary folder: typed reads and writes,
 * recovery from a broken file, and when the disk is touched. A change goes into memory and is
 * written to prefs.json at once, so the tests reopen the folder to see what was really stored. The
 * store is static, so the fixture resets the engine around each test and opens the store on that
 * test's own folder.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/io/File.h"
#include "engine/io/Log.h"
#include "engine/io/Prefs.h"
#include "support/RunGallop.h"

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        Prefs::Open(dir.path());
    }
    void TearDown() override {
        Engine::Reset();
        Log::SetEcho(true);
    }
    TempDir dir;
};

TEST_F(PrefsTest, MissingKeyIsDistinctFromZero) {
    EXPECT_FALSE(Prefs::HasKey("Consent"));
    // The default of -1 tells a missing key from a stored 0, which the same call returns as 0
    // further down.
    EXPECT_EQ(Prefs::GetInt("Consent", -1), -1);
    Prefs::SetInt("Consent", 0);
    EXPECT_TRUE(Prefs::HasKey("Consent"));
    EXPECT_EQ(Prefs::GetInt("Consent", -1), 0);
    Prefs::DeleteKey("Consent");
    EXPECT_FALSE(Prefs::HasKey("Consent"));
}

TEST_F(PrefsTest, EverySetReachesTheFileWithItsType) {
    Prefs::SetInt("Consent", 1);
    Prefs::SetFloat("Volume", 1.0f);
    Prefs::SetFloat("Speed", 0.3f);
    Prefs::SetString("Name", "Bay");
    Prefs::Close();  // no Save(): each Set already wrote the file
    Prefs::Open(dir.path());
    EXPECT_EQ(Prefs::GetInt("Consent"), 1);
    EXPECT_EQ(Prefs::GetFloat("Volume"), 1.0f);
    EXPECT_EQ(Prefs::GetFloat("Speed"), 0.3f);
    EXPECT_EQ(Prefs::GetString("Name"), "Bay");
    // Keys keep the order in which they were set. The ".0" keeps Volume a float when the file is
    // read again, and 0.3f is written as 0.3, not as its longer double value.
    EXPECT_EQ(Prefs::ToJsonText(), R"({"Consent":1,"Volume":1.0,"Speed":0.3,"Name":"Bay"})");
    // Types are kept: an int reads as a float, anything else reads as the default.
    EXPECT_EQ(Prefs::GetFloat("Consent"), 1.0f);
    // No rounding takes place: Volume holds 1.0, yet GetInt returns the default because the stored
    // type is float.
    EXPECT_EQ(Prefs::GetInt("Volume", -1), -1);
    EXPECT_EQ(Prefs::GetInt("Name", -1), -1);
    EXPECT_EQ(Prefs::GetString("Consent", "none"), "none");
    Prefs::DeleteAll();
    Prefs::Open(dir.path());
    EXPECT_EQ(Prefs::ToJsonText(), "{}");
}

TEST_F(PrefsTest, CorruptFileIsLoggedAndReplacedByAnEmptyStore) {
    // The parser would stop at the NUL and take {"Consent": 1}.
    const std::string nul("{\"Consent\": 1}\0x", 16);
    // The JSON text is 14 characters, so with the NUL and the "x" the last input is 16 long. "[1,
    // 2]" is valid JSON but no object, and the empty file counts as broken too.
    for (const std::string& text : {std::string("{\"Consent\": 1"), std::string("[1, 2]"),
                                    std::string("\x01\x02garbage"), std::string(), nul}) {
        File::WriteAllText(dir / "prefs.json", text);
        Log::Clear();
        Log::SetEcho(false);
        Prefs::Open(dir.path());
        EXPECT_EQ(Prefs::ToJsonText(), "{}") << text;
        ASSERT_EQ(Log::Lines().size(), 1u) << text;
        EXPECT_EQ(Log::Lines()[0].level, LogLevel::Warning);
        EXPECT_NE(Log::Lines()[0].text.find(dir / "prefs.json"), std::string::npos) << Log::Lines()[0].text;
        Prefs::SetInt("Consent", 1);  // the store works on and writes a good file again
        Prefs::Open(dir.path());
        EXPECT_EQ(Prefs::GetInt("Consent"), 1);
    }
}

TEST_F(PrefsTest, ValuesOfOtherTypesInAHandEditedFileAreDropped) {
    File::WriteAllText(dir / "prefs.json",
                       R"({"Consent": 1, "Flag": true, "List": [1], "Huge": 99999999999})");
    Prefs::Open(dir.path());
    EXPECT_TRUE(Prefs::HasKey("Consent"));
    EXPECT_FALSE(Prefs::HasKey("Flag"));
    EXPECT_FALSE(Prefs::HasKey("List"));
    // 99999999999 does not fit a 32-bit int, whose largest value is 2147483647, so the default
    // comes back instead of a truncated number.
    EXPECT_EQ(Prefs::GetInt("Huge", -1), -1);
    // Dropping values of other types is silent, unlike a file that cannot be parsed, which logs a
    // warning.
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(PrefsTest, OnlyAChangeIsWrittenAndAFailedWriteLeavesTheStoreWorkingInMemory) {
    File::WriteAllText(dir / "prefs.json", R"({"Consent": 1, "Volume": 0.5, "Name": "Bay"})");
    Prefs::Open(dir.path());
    // With the file gone, any write would create it again, so its absence below proves that
    // setting equal values and deleting a missing key wrote nothing.
    File::Delete(dir / "prefs.json");
    // What a returning player's start sets again needs no disk.
    Prefs::SetInt("Consent", 1);
    Prefs::SetFloat("Volume", 0.5f);
    Prefs::SetString("Name", "Bay");
    Prefs::DeleteKey("Missing");
    EXPECT_FALSE(File::Exists(dir / "prefs.json"));
    Prefs::SetFloat("Consent", 1.0f);  // the same number as another type is a change
    EXPECT_NE(File::ReadAllText(dir / "prefs.json").find("\"Consent\": 1.0"), std::string::npos);

    Prefs::Open(dir / "gone");  // a folder that is not there: every write fails
    // Clears whatever opening the missing folder logged, so the three lines counted below come
    // from the three changes, one failed write each.
    Log::Clear();
    EXPECT_NO_THROW(Prefs::SetInt("Consent", 1));
    EXPECT_NO_THROW(Prefs::DeleteKey("Consent"));
    EXPECT_NO_THROW(Prefs::SetInt("MainJSONVersion", 3));
    EXPECT_EQ(Prefs::ToJsonText(), R"({"MainJSONVersion":3})");
    ASSERT_EQ(Log::Lines().size(), 3u);
    EXPECT_EQ(Log::Lines()[0].level, LogLevel::Error);
    // rfind with position 0 can match only at the start, so a result of 0 means the message begins
    // with this text; whatever follows the path is left open.
    EXPECT_EQ(Log::Lines()[0].text.rfind("Preferences could not be written, kept in memory until the next "
                                         "change: cannot write " +
                                             (dir / "gone/prefs.json"),
                                         0),
              0u)
        << Log::Lines()[0].text;
}
