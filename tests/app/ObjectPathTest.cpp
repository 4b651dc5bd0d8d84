// Objects by the tail of their path: one match or a reason, and a per-frame cache that never hands
// out an object from an earlier scene or one that has gone.
#include <gtest/gtest.h>

#include "app/ObjectPath.h"
#include "engine/scene/Destroy.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"

namespace {

using ObjectPathTest = EngineTest;

TEST_F(ObjectPathTest, ATailNamesOneObjectOrSaysWhyNot) {
    GameObject* a = GameObject::Create("A");
    GameObject* play = GameObject::Create("PlayButton", a);
    GameObject::Create("PlayButton", GameObject::Create("B"));
    GameObject::Create("XPlayButton");

    struct Case {
        const char* path;
        GameObject* found;
        const char* why;
    };
    const Case cases[] = {
        {"A/PlayButton", play, ""},
        {"PlayButton", nullptr, "'PlayButton' matches 2 objects: A/PlayButton, B/PlayButton"},
        {"Button", nullptr, "no object matches 'Button'"},  // whole segments only
        {"Nowhere", nullptr, "no object matches 'Nowhere'"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(ObjectPath::TryFind(c.path, &why), c.found) << c.path;
        EXPECT_EQ(why, c.why) << c.path;
    }
    EXPECT_EQ(ObjectPath::Find("A/PlayButton"), play);
    EXPECT_THROW(ObjectPath::Find("PlayButton"), std::runtime_error);
}

TEST_F(ObjectPathTest, TheCacheForgetsWhatASceneLoadOrADestroyTookAway) {
    ObjectPath::Cache cache;
    GameObject* label = GameObject::Create("coinTxt", GameObject::Create("Hud"));
    // Assigned as a string: GCC 12 at -O3 takes the copy of a literal here for an overflow.
    label->AddComponent<Text>()->text = std::string("3");
    EXPECT_EQ(cache.TextAt("Hud/coinTxt"), "3");
    EXPECT_TRUE(cache.ActiveAt("coinTxt"));

    Destroy(label->parent());
    EXPECT_EQ(cache.TryFind("Hud/coinTxt"), nullptr);
    EXPECT_EQ(cache.TextAt("Hud/coinTxt"), "");
    Frames(1);

    GameObject* again = GameObject::Create("coinTxt", GameObject::Create("Hud"));
    EXPECT_EQ(cache.TryFind("Hud/coinTxt"), again);

    SceneManager::RegisterScene("Next", [] { GameObject::Create("coinTxt"); });
    SceneManager::LoadSceneNow("Next");
    GameObject* next = cache.TryFind("coinTxt");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->parent(), nullptr);
    EXPECT_FALSE(cache.ActiveAt("Nowhere"));
}

}  // namespace
