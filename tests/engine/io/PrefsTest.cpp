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
    EXPECT_EQ(Prefs::ToJsonText(), R"({"Consent":1,"Volume":1.0,"Speed":0.3,"Name":"Bay"})");
    // Types are kept: an int reads as a float, anything else reads as the default.
    EXPECT_EQ(Prefs::GetFloat("Consent"), 1.0f);
    EXPECT_EQ(Prefs::GetInt("Volume", -1), -1);
    EXPECT_EQ(Prefs::GetInt("Name", -1), -1);
    EXPECT_EQ(Prefs::GetString("Consent", "none"), "none");
    Prefs::DeleteAll();
    Prefs::Open(dir.path());
    EXPECT_EQ(Prefs::ToJsonText(), "{}");
}

TEST_F(PrefsTest, CorruptFileIsLoggedAndReplacedByAnEmptyStore) {
    for (const char* text : {"{\"Consent\": 1", "[1, 2]", "\x01\x02garbage", ""}) {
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
    EXPECT_EQ(Prefs::GetInt("Huge", -1), -1);
    EXPECT_TRUE(Log::Lines().empty());
}
