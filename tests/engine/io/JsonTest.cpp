/*
 * Turns records into JSON text and back, and pins down the exact text, the handling of numbers and
 * the error messages. A record lists its members once, in Bind, and that list serves both writing
 * (ToJson, ToJsonValue) and reading over an existing record (FromJsonOverwrite). Sample mixes
 * numbers, text, an enum, lists, optionals and shared pointers so that one record can serve many
 * tests, while Speed and JsonScalar::ShortestFloat are used for sweeps over the float range.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstring>

#include "engine/io/Json.h"

namespace {
// The fixed underlying type lets a Mood hold any int32_t, so a number without a name here is still
// a valid value.
enum class Mood : int32_t { Calm = 0, Eager = 1 };

struct Entry {
    bool isUnlocked = false;
    int32_t watchedVideo = 0;
    // B is the writer or the reader. The order of the calls is the order of the keys in the text.
    template <class B>
    void Bind(B& b) {
        b("isUnlocked", isUnlocked);
        b("watchedVideo", watchedVideo);
    }
};

// The defaults are part of the tests: the expected text of the first one spells them out, so
// changing a default or the Bind order changes that text too.
struct Sample {
    int32_t count = 3;
    float speed = 0.3f;
    double exact = 0.1;
    int64_t big = 1;
    std::string name = "bay";
    Mood mood = Mood::Eager;
    bool ready = true;
    std::vector<Entry> entries;
    // An unset optional string or list is written as an empty one, while an unset optional record
    // or a null pointer is left out altogether.
    std::optional<std::string> note;
    std::optional<std::vector<std::shared_ptr<Entry>>> shared;
    std::optional<Entry> extra;
    std::shared_ptr<Entry> link;
    template <class B>
    void Bind(B& b) {
        b("count", count);
        b("speed", speed);
        b("exact", exact);
        b("big", big);
        b("name", name);
        b("mood", mood);
        b("ready", ready);
        b("entries", entries);
        b("note", note);
        b("shared", shared);
        b("extra", extra);
        b("link", link);
    }
};

struct Speed {
    float value = 0;
    template <class B>
    void Bind(B& b) {
        b("value", value);
    }
};

std::string Reformatted(const std::string& text) {
    // ordered_json keeps the keys as they stand in the text, where plain nlohmann::json would sort
    // them; dump() without an indent gives the compact form.
    return nlohmann::ordered_json::parse(text).dump();
}
}  // namespace

TEST(JsonTest, WritesEveryMemberInBindOrderIndentedByFour) {
    Sample s;
    s.entries = {Entry{true, 2}};
    EXPECT_EQ(ToJson(s),
              "{\n"
              "    \"count\": 3,\n"
              "    \"speed\": 0.3,\n"
              "    \"exact\": 0.1,\n"
              "    \"big\": 1,\n"
              "    \"name\": \"bay\",\n"
              "    \"mood\": 1,\n"
              "    \"ready\": true,\n"
              "    \"entries\": [\n"
              "        {\n"
              "            \"isUnlocked\": true,\n"
              "            \"watchedVideo\": 2\n"
              "        }\n"
              "    ],\n"
              "    \"note\": \"\",\n"
              "    \"shared\": []\n"
              "}");
    EXPECT_EQ(ToJson(s, false), Reformatted(ToJson(s)));
    EXPECT_EQ(ToJson(s), ToJson(s));
}

TEST(JsonTest, FloatsUseShortestTextAndReadBackExactly) {
    struct Case {
        float value;
        const char* text;
    };
    // The text is the shortest that gives the same float again: 0.1f widened to double would print
    // as 0.10000000149011612. Whole numbers keep their ".0".
    for (Case c : {Case{0.1f, "0.1"}, Case{0.3f, "0.3"}, Case{1e-7f, "1e-07"}, Case{3.4e38f, "3.4e+38"},
                   Case{1.0f, "1.0"}, Case{-2.5f, "-2.5"}, Case{15.0f, "15.0"}}) {
        Sample s;
        s.speed = c.value;
        auto value = ToJsonValue(s);
        EXPECT_EQ(value["speed"].dump(), c.text);
        Sample back;
        // Sample's default speed is 0.3, so without this the 0.3 case would pass even if nothing
        // were read.
        back.speed = 0;
        FromJsonOverwrite(ToJson(s), back);
        EXPECT_EQ(std::bit_cast<uint32_t>(back.speed), std::bit_cast<uint32_t>(c.value)) << c.text;
    }
    // A sweep over the whole finite range, not just friendly values.
    for (uint32_t bits = 0; bits < 0x7f800000u; bits += 0x3fffbu) {
        // 0x7f800000 is the bit pattern of infinity, so everything below it is finite, subnormals
        // included. The step is odd, so the low bits vary too. With the sign bit set, zero becomes
        // -0.0, which a comparison by == would not tell from 0.0; hence the bits are compared.
        for (uint32_t sign : {0u, 0x80000000u}) {
            Speed s{std::bit_cast<float>(bits | sign)};
            Speed back;
            FromJsonOverwrite(ToJson(s, false), back);
            // ASSERT stops at the first bad value instead of reporting thousands.
            ASSERT_EQ(std::bit_cast<uint32_t>(back.value), bits | sign) << ToJson(s, false);
        }
    }
}

// Our shortest text is the standard library's (std::to_chars, which the browser build lacks) over a
// sweep of the whole finite range.
TEST(JsonTest, ShortestFloatAgreesWithTheStandardLibrary) {
    for (uint32_t bits = 0; bits < 0x7f800000u; bits += 0x3ffbu) {
        float value = std::bit_cast<float>(bits);
        // Ample for the shortest text of a float. to_chars writes no closing NUL, so written.ptr
        // marks the end.
        char text[32];
        auto written = std::to_chars(text, text + sizeof text, value);
        double expected = 0;
        // Read as a double on purpose: for 0.1f the text "0.1" gives the double 0.1, not the
        // widened float, and ShortestFloat must return that same double.
        std::from_chars(text, written.ptr, expected);
        ASSERT_EQ(JsonScalar::ShortestFloat(value), expected)
            << std::string(text, written.ptr) << " bits " << bits;
        ASSERT_EQ(JsonScalar::ShortestFloat(-value), -expected);
    }
}

TEST(JsonTest, ReadingOverKeepsMissingMembersAndIgnoresUnknownKeys) {
    Sample s;
    s.name = "grey";
    s.entries = {Entry{true, 1}};
    FromJsonOverwrite(R"({"count": 9, "stranger": {"deep": [1, 2]}, "speed": 2})", s);
    EXPECT_EQ(s.count, 9);
    EXPECT_EQ(s.speed, 2.0f);  // an integer is a fine float
    EXPECT_EQ(s.name, "grey");
    ASSERT_EQ(s.entries.size(), 1u);
    EXPECT_TRUE(s.entries[0].isUnlocked);
    // A number written with a fraction part is accepted for an integer when it is whole; 1.5 is
    // refused, as the error cases below show.
    FromJsonOverwrite(R"({"count": 4.0, "entries": [{"watchedVideo": 5}]})", s);
    EXPECT_EQ(s.count, 4);
    // List elements start from their defaults, not from the old elements.
    ASSERT_EQ(s.entries.size(), 1u);
    EXPECT_FALSE(s.entries[0].isUnlocked);
    EXPECT_EQ(s.entries[0].watchedVideo, 5);
}

TEST(JsonTest, AbsentAndEmptyStayDistinct) {
    Sample s;
    auto written = ToJsonValue(s);
    EXPECT_EQ(written["note"], "");
    EXPECT_EQ(written["shared"], nlohmann::ordered_json::array());
    EXPECT_FALSE(written.contains("extra"));
    EXPECT_FALSE(written.contains("link"));

    Sample missing;
    FromJsonOverwrite(R"({"count": 1})", missing);
    EXPECT_FALSE(missing.note);
    EXPECT_FALSE(missing.shared);
    EXPECT_FALSE(missing.extra);
    EXPECT_FALSE(missing.link);

    Sample present;
    // An empty object is enough to make extra present, with its members at their defaults.
    FromJsonOverwrite(R"({"note": "", "shared": [], "extra": {}, "link": {"watchedVideo": 3}})", present);
    ASSERT_TRUE(present.note);
    EXPECT_EQ(*present.note, "");
    ASSERT_TRUE(present.shared);
    EXPECT_TRUE(present.shared->empty());
    ASSERT_TRUE(present.extra);
    ASSERT_TRUE(present.link);
    EXPECT_EQ(present.link->watchedVideo, 3);

    Sample cleared = present;
    // null empties an optional or a pointer, but for a plain string such as name it is an error.
    // The copy shares its link record with present, and only the copy's pointer is reset.
    FromJsonOverwrite(R"({"note": null, "link": null})", cleared);
    EXPECT_FALSE(cleared.note);
    EXPECT_FALSE(cleared.link);
}

TEST(JsonTest, SharedRecordIsReadInPlaceAndListElementsAreNew) {
    Sample s;
    auto link = std::make_shared<Entry>();
    auto old = std::make_shared<Entry>();
    s.link = link;
    s.shared = std::vector{old};
    FromJsonOverwrite(R"({"link": {"watchedVideo": 7}, "shared": [{"watchedVideo": 1}]})", s);
    // The pointer itself is unchanged, so any other holder of the record sees the new values. List
    // elements are replaced instead, which leaves old untouched.
    EXPECT_EQ(s.link, link);
    EXPECT_EQ(link->watchedVideo, 7);
    ASSERT_EQ(s.shared->size(), 1u);
    EXPECT_NE((*s.shared)[0], old);
    EXPECT_EQ(old->watchedVideo, 0);
    EXPECT_EQ((*s.shared)[0]->watchedVideo, 1);
}

TEST(JsonTest, EnumsKeepValuesOutsideTheirNames) {
    Sample s;
    FromJsonOverwrite(R"({"mood": 7})", s);
    EXPECT_EQ(static_cast<int32_t>(s.mood), 7);
    EXPECT_EQ(ToJsonValue(s)["mood"], 7);
}

TEST(JsonTest, WrongTypesThrowNamingTheKeyPath) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The range cases sit outside their types: 3000000000 is above the int32_t maximum of
    // 2147483647, -2147483649 is one below the minimum, 1e30 is whole but too big for int64_t, and
    // 1e300 fits a double but not a float.
    for (Case c : {
             // The two empty records are valid, so the index in the path must be that of the third
             // element. An error at the root, as in the last case, has no path before its message.
             Case{R"({"entries": [{}, {}, {"isUnlocked": 1}]})", "entries[2].isUnlocked: expected boolean"},
             Case{R"({"count": "5"})", "count: expected integer"},
             Case{R"({"count": 3000000000})", "count: integer out of range"},
             Case{R"({"count": -2147483649})", "count: integer out of range"},
             Case{R"({"count": 1.5})", "count: expected integer, found a fraction"},
             Case{R"({"big": 1e30})", "big: integer out of range"},
             Case{R"({"speed": 1e300})", "speed: number out of float range"},
             Case{R"({"speed": "fast"})", "speed: expected number"},
             Case{R"({"name": null})", "name: expected string"},
             Case{R"({"entries": {}})", "entries: expected array"},
             Case{R"({"extra": 5})", "extra: expected object"},
             Case{R"({"shared": [{"watchedVideo": true}]})", "shared[0].watchedVideo: expected integer"},
             Case{R"([1, 2])", "expected object"},
         }) {
        Sample s;
        try {
            FromJsonOverwrite(c.text, s);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const JsonError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.text;
        }
    }
}

TEST(JsonTest, ParseErrorsAreJsonErrors) {
    Sample s;
    // Bytes after the document make it unreadable, a NUL among them (the parser would stop there).
    const std::string texts[] = {"",
                                 "{",
                                 "{\"count\": }",
                                 "\xff\xfe",
                                 "{} x",
                                 std::string("{}\0", 3),
                                 std::string("{\"count\": 3}\0{\"count\": 4}", 25)};
    // The explicit lengths keep the NUL inside the string, 12 + 1 + 12 = 25 for the last one;
    // built from a bare literal it would end at the NUL and be valid JSON.
    for (const std::string& text : texts) {
        try {
            FromJsonOverwrite(text, s);
            ADD_FAILURE() << "no error for " << text;
        } catch (const JsonError& e) {
            // Only the fixed part of the message is checked.
            EXPECT_NE(std::string(e.what()).find("invalid JSON"), std::string::npos) << e.what();
        }
    }
}

TEST(JsonTest, SameRecordSameBytesAfterARoundTrip) {
    Sample s;
    s.speed = 0.7f;
    s.entries = {Entry{true, 1}, Entry{false, 0}};
    s.note = "hay";
    s.extra = Entry{true, 4};
    s.link = std::make_shared<Entry>(Entry{false, 9});
    std::string first = ToJson(s);
    Sample back;
    FromJsonOverwrite(first, back);
    // The texts are compared, not the records, which differ: s.shared is unset and written as [],
    // then read back as a present, empty list that is written as [] again.
    EXPECT_EQ(ToJson(back), first);
}
