/*
 * Checks how the ad settings document is written to JSON and read back, and what happens to values
 * that are absent. Reading lays the text over an existing document, so keys missing from the text
 * leave members as they were. Absence is written differently by kind: an absent placement has no
 * key, while an absent game list becomes an empty array and so returns as a present, empty list.
 * Placements are reached by number, 0 to 13, and the tests tie each number to its key. Games are
 * held by shared pointer, so two lists can show the same game.
 */
#include <gtest/gtest.h>

#include "core/AdsDetails.h"
#include "core/MainJSONData.h"
#include "engine/io/Json.h"
#include "core/EditorAttributes.h"

using Json = nlohmann::ordered_json;

// Compares the whole text, so key order, indentation and number format such as 15.0 are fixed too.
// The absent game list shows as [], while none of the placements shows at all.
TEST(MainJSONDataTest, DefaultDocumentHasNoPlacementsAndNoGameList) {
    EXPECT_EQ(ToJson(MainJSONData()),
              "{\n"
              "    \"version\": 0,\n"
              "    \"enableAds\": true,\n"
              "    \"enableCrossPromotion\": false,\n"
              "    \"canShowBanner\": true,\n"
              "    \"comment\": \"Ad Priority 0, Mean Network Ad, 1 mean cross promo, 2 mean both via if - "
              "else\",\n"
              "    \"refreshTimeBanner\": 15.0,\n"
              "    \"isAllAdsDownloaded\": false,\n"
              "    \"games\": [],\n"
              "    \"appVersion\": 0.0\n"
              "}");
}

// Priority 7 has no named value, yet it must neither be rejected nor clamped, and it is written
// out again as 7. A placement given without canUse gets true for it.
TEST(MainJSONDataTest, ReadingKeepsDefaultsForMissingKeysAndPrioritiesAsRead) {
    MainJSONData doc;
    FromJsonOverwrite(R"({"version": 3, "canShowAdOnMenuPlayButton": {"priority": 7},
                          "canShowAdOnHomeButton": {"canUse": false, "priority": 1},
                          "somethingNew": {"a": 1}, "appVersion": 2})",
                      doc);
    EXPECT_EQ(doc.version, 3);
    EXPECT_TRUE(doc.enableAds);
    EXPECT_EQ(doc.comment, MainJSONData().comment);
    EXPECT_EQ(doc.appVersion, 2.0f);
    EXPECT_FALSE(doc.games);  // absent, not empty
    ASSERT_TRUE(doc.canShowAdOnMenuPlayButton);
    EXPECT_TRUE(doc.canShowAdOnMenuPlayButton->canUse);
    EXPECT_EQ(static_cast<int>(doc.canShowAdOnMenuPlayButton->priority), 7);
    ASSERT_TRUE(doc.canShowAdOnHomeButton);
    EXPECT_FALSE(doc.canShowAdOnHomeButton->canUse);
    EXPECT_EQ(doc.canShowAdOnHomeButton->priority, AdPriority::CrossPromo);
    // The two places set in the text are the first and the last, 0 and 13, so the twelve between
    // them must still be absent.
    for (int p = 1; p < 13; ++p) EXPECT_FALSE(doc.Placement(static_cast<AdPlacement>(p))) << p;
    EXPECT_EQ(ToJsonValue(doc)["canShowAdOnMenuPlayButton"]["priority"], 7);
}

// Setting one place at a time shows that no two numbers share a member. The default document has
// nine keys, so a single placement makes ten.
TEST(MainJSONDataTest, EachPlacementValueSelectsTheMemberOfItsName) {
    for (int p = 0; p < 14; ++p) {
        auto place = static_cast<AdPlacement>(p);
        MainJSONData doc;
        doc.Placement(place) = AdPlacements{false, AdPriority::Both};
        Json written = ToJsonValue(doc);
        ASSERT_TRUE(written.contains(MainJSONData::PlacementName(place))) << p;
        EXPECT_EQ(written[MainJSONData::PlacementName(place)], (Json{{"canUse", false}, {"priority", 2}}));
        EXPECT_EQ(written.size(), 10u) << "only one placement is present";
    }
    // The members are written in the order of the places.
    MainJSONData all;
    for (int p = 0; p < 14; ++p) all.Placement(static_cast<AdPlacement>(p)) = AdPlacements{};
    Json written = ToJsonValue(all);
    std::vector<std::string> keys;
    for (auto& [key, value] : written.items()) keys.push_back(key);
    // Five keys, version to comment, come before the placements, so place p is expected at index 5
    // + p.
    for (int p = 0; p < 14; ++p)
        EXPECT_EQ(keys[5 + p], MainJSONData::PlacementName(static_cast<AdPlacement>(p)));
}

TEST(MainJSONDataTest, AFullDocumentRoundTripsWithAbsentStringsComingBackEmpty) {
    MainJSONData doc;
    doc.version = 4;
    doc.enableAds = false;
    doc.enableCrossPromotion = true;
    doc.canShowBanner = false;
    doc.comment = "house first";
    // The two remainders give neighbouring places different contents, for example place 0 true
    // with 0, place 1 false with 1 and place 2 true with 2, so a swap of neighbours would show.
    for (int p = 0; p < 14; ++p)
        doc.Placement(static_cast<AdPlacement>(p)) = AdPlacements{p % 2 == 0, static_cast<AdPriority>(p % 3)};
    doc.refreshTimeBanner = 20.5f;
    doc.isAllAdsDownloaded = true;
    auto game = std::make_shared<GameInfo>();
    game->gameName = "Sky Islands";
    game->videoUrl = "http://127.0.0.1:8642/Sky Islands.mp4";
    game->isDownloaded = true;
    doc.games = std::vector{game};
    doc.appVersion = 1.1f;

    MainJSONData back;
    FromJsonOverwrite(ToJson(doc), back);
    EXPECT_EQ(ToJson(back), ToJson(doc));
    // Exact equality is meant: 1.1 has no exact binary form, so the written digits must be enough
    // to give the same float back.
    EXPECT_EQ(back.appVersion, 1.1f);
    for (int p = 0; p < 14; ++p) {
        auto place = static_cast<AdPlacement>(p);
        ASSERT_TRUE(back.Placement(place));
        EXPECT_EQ(back.Placement(place)->canUse, doc.Placement(place)->canUse);
        EXPECT_EQ(back.Placement(place)->priority, doc.Placement(place)->priority);
    }
    ASSERT_TRUE(back.games);
    ASSERT_EQ(back.games->size(), 1u);
    const GameInfo& g = *(*back.games)[0];
    EXPECT_EQ(g.gameName, "Sky Islands");
    EXPECT_EQ(g.description, "");  // absent came back as an empty text
    EXPECT_EQ(g.localfeaturePath, "");
    EXPECT_TRUE(g.isDownloaded);

    // The key is written even when the list is absent, so the list comes back present and empty,
    // unlike a text without the key, which leaves it absent.
    MainJSONData noGames;
    MainJSONData noGamesBack;
    FromJsonOverwrite(ToJson(noGames), noGamesBack);
    ASSERT_TRUE(noGamesBack.games);
    EXPECT_TRUE(noGamesBack.games->empty());
}

// Both lists hold the same shared object, so a path set through the document after the list was
// made must show in the other list and in its JSON. A details record without games writes an empty
// array.
TEST(MainJSONDataTest, AdsDetailsSharesTheDocumentsGames) {
    MainJSONData doc;
    doc.games = std::vector{std::make_shared<GameInfo>()};
    AdsDetails completed;
    completed.games = std::vector{(*doc.games)[0]};
    (*doc.games)[0]->localIconPath = "/data/x_icon.png";
    EXPECT_EQ(*(*completed.games)[0]->localIconPath, "/data/x_icon.png");
    EXPECT_EQ(ToJsonValue(completed)["games"][0]["localIconPath"], "/data/x_icon.png");
    EXPECT_EQ(ToJsonValue(AdsDetails())["games"], Json::array());
}

// An attribute is looked up by member name, and a member without any gives an empty list instead
// of failing.
TEST(MainJSONDataTest, TheVersionIsMarkedReadOnlyForTheAuthors) {
    EXPECT_EQ(MainJSONData::MemberAttributes("version"), std::vector<std::string>{ReadOnlyAttribute::key});
    EXPECT_TRUE(MainJSONData::MemberAttributes("enableAds").empty());
}
