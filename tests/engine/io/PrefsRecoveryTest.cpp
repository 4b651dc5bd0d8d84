// A preference file that does not read whole is kept aside, and every key that does read is kept.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/io/File.h"
#include "engine/io/Log.h"
#include "engine/io/Prefs.h"
#include "support/RunGallop.h"

class PrefsRecoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
    }
    void TearDown() override {
        Engine::Reset();
        Log::SetEcho(true);
    }
    // Clearing the log between writing the file and opening it leaves only the lines that the
    // opening itself logs, which the tests count.
    void OpenWith(const std::string& text) {
        File::WriteAllText(dir / "prefs.json", text);
        Log::Clear();
        Log::SetEcho(false);
        Prefs::Open(dir.path());
    }
    TempDir dir;
};

TEST_F(PrefsRecoveryTest, AValueOutOfRangeDropsOnlyItsKey) {
    const std::string text =
        R"({"Consent": 1, "Volume": 1e400, "Note": "1e400", "Low": -2E+999, "MainJSONVersion": 3})";
    OpenWith(text);
    // 1e400 and -2E+999 lie beyond the range of a double, whose largest value is about 1.8e308, so
    // their keys go. "1e400" in quotes is a string and stays.
    EXPECT_EQ(Prefs::ToJsonText(), R"({"Consent":1,"Note":"1e400","MainJSONVersion":3})");
    // The copy holds the original text byte for byte, including the values that were dropped from
    // the store.
    EXPECT_EQ(File::ReadAllText(dir / "prefs.json.bad"), text);
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(Log::Lines()[0].level, LogLevel::Warning);
    EXPECT_NE(Log::Lines()[0].text.find(dir / "prefs.json.bad"), std::string::npos) << Log::Lines()[0].text;
}

TEST_F(PrefsRecoveryTest, AnUnparsableFileIsKeptAsideEachTime) {
    OpenWith("{\"Consent\": 1");
    EXPECT_EQ(Prefs::ToJsonText(), "{}");
    EXPECT_EQ(File::ReadAllText(dir / "prefs.json.bad"), "{\"Consent\": 1");
    Prefs::SetInt("Consent", 1);
    OpenWith("\x01\x02 garbage");
    EXPECT_EQ(File::ReadAllText(dir / "prefs.json.bad"), "{\"Consent\": 1");
    // An existing copy is not overwritten: the second broken file goes to ".bad.2", and the first
    // copy still holds its text.
    EXPECT_EQ(File::ReadAllText(dir / "prefs.json.bad.2"), "\x01\x02 garbage");
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_NE(Log::Lines()[0].text.find(dir / "prefs.json.bad.2"), std::string::npos) << Log::Lines()[0].text;
    // A file that reads whole is not copied.
    Prefs::SetInt("Consent", 1);
    // The set before this wrote a complete file over the garbage, so opening it again must not add
    // a third copy.
    Prefs::Open(dir.path());
    EXPECT_FALSE(File::Exists(dir / "prefs.json.bad.3"));
}
