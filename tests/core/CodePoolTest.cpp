// The timer pool: which member a request gets, when actions run, when members are free again.
#include <gmock/gmock.h>

#include "core/CodePool.h"
#include "core/CodePoolManager.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Template.h"
#include "support/EngineFixture.h"

using ::testing::ElementsAre;

namespace {

// Holds the pool manager that MakePool builds. Each test calls MakePool before anything else,
// since Busy and the requests go through manager, which is null until then.
class CodePoolTest : public EngineTest {
protected:
    CodePoolManager* manager = nullptr;

    // Builds the pool from a parsed template document instead of by hand, so the member count and
    // the CodePool template reach the manager through its fields.
    void MakePool(int members) {
        RegisterComponent<CodePoolManager>("CodePoolManager");
        RegisterComponent<CodePool>("CodePool");
        auto doc = nlohmann::ordered_json::parse(R"({ "template": "CodePoolManager",
            "objects": [ { "id": "m", "name": "CodePoolManager", "components": [ { "type": "CodePoolManager",
                "fields": { "numberOfCodeNeedForPooling": 0, "codePool": "CodePool" } } ] } ],
            "templates": [ { "template": "CodePool", "objects": [ { "id": "p", "name": "CodePool",
                "components": [ { "type": "CodePool" } ] } ] } ] })");
        // The count is patched into the parsed document at the one component of the one object, so
        // the path must follow the layout of the text above.
        doc["objects"][0]["components"][0]["fields"]["numberOfCodeNeedForPooling"] = members;
        GameObject* o = Instantiate(*Template::Parse(doc, "CodePoolManager.json"));
        // The manager has to outlive its scene: the test that loads "Other" still reads its
        // members afterwards.
        DontDestroyOnLoad(o);
        manager = CodePoolManager::Instance();
        ASSERT_EQ(manager, o->GetComponent<CodePoolManager>());
        Frames(1);  // the members are made in the manager's first frame
    }

    // One flag per member in pool order; a member counts as busy while its game object is active.
    std::vector<bool> Busy() const {
        std::vector<bool> busy;
        for (auto& h : manager->codePools) busy.push_back(h.Get()->gameObject()->activeSelf());
        return busy;
    }

    // Steps frames of 0.1 s up to the last frame at or before game time t.
    static void RunUntil(double t) {
        while (Time::time() + 0.1 <= t + 1e-6) Engine::Step(0.1f);
    }
};

}  // namespace

// No frame runs between the two requests, so the first must mark its member busy at once or both
// would land on member 0.
TEST_F(CodePoolTest, MembersAreMadeInTheFirstFrameAndRequestsInOneFrameTakeTheLowestFree) {
    MakePool(3);
    EXPECT_THAT(Busy(), ElementsAre(false, false, false));
    for (auto& h : manager->codePools) EXPECT_EQ(h.Get()->gameObject()->parent(), manager->gameObject());
    manager->Wait(1, nullptr);
    manager->Wait(1, nullptr);
    EXPECT_THAT(Busy(), ElementsAre(true, true, false));
}

// For a delay of 4 s the member is freed at 2 * 4 + 0.8 = 8.8 s, long after its action ran.
TEST_F(CodePoolTest, WaitRunsItsActionAtTheDelayAndKeepsTheMemberBusyUntilTwiceTheDelayPlusPointEight) {
    MakePool(2);
    double start = Time::time();
    double ranAt = -1;
    manager->Wait(4, [&] { ranAt = Time::time(); });
    // With steps of 0.1 s this stops at 3.9 s, the last frame before the action is due.
    RunUntil(start + 3.95);
    EXPECT_LT(ranAt, 0);
    RunUntil(start + 4.0);
    EXPECT_NEAR(ranAt - start, 4.0, 1e-4);
    RunUntil(start + 8.75);
    EXPECT_THAT(Busy(), ElementsAre(true, false));
    RunUntil(start + 8.8);
    EXPECT_THAT(Busy(), ElementsAre(false, false));
}

TEST_F(CodePoolTest, AnExhaustedPoolMakesAnExtraMemberThatIsNeverHandedOutAgain) {
    MakePool(2);
    std::vector<int> ran;
    for (int i = 0; i < 3; ++i) manager->Wait(0.5f, [&ran, i] { ran.push_back(i); });
    EXPECT_THAT(Busy(), ElementsAre(true, true, true));
    RunUntil(Time::time() + 0.5);
    EXPECT_THAT(ran, ElementsAre(0, 1, 2));  // the extra member's action ran on time too
    RunUntil(Time::time() + 1.3);
    EXPECT_THAT(Busy(), ElementsAre(false, false, false));

    // All three members are idle here. The requests take members 0 and 1, pass over the extra one
    // at index 2 and add a new one at index 3.
    for (int i = 0; i < 3; ++i) manager->Wait(0.5f, nullptr);
    EXPECT_THAT(Busy(), ElementsAre(true, true, false, true));  // a fourth member, not the idle third
}

TEST_F(CodePoolTest, APausedGameHoldsPendingActionsAndProgress) {
    MakePool(2);
    bool ran = false;
    std::vector<float> progress;
    manager->Wait(0.2f, [&] { ran = true; });
    manager->Executer(
        0, 1, [&](float p) { progress.push_back(p); }, nullptr, nullptr);
    // One frame before the pause records at least one progress value, which the comparison at
    // before - 1 needs.
    Frames(1);
    size_t before = progress.size();
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_FALSE(ran);
    for (size_t i = before; i < progress.size(); ++i) EXPECT_FLOAT_EQ(progress[i], progress[before - 1]);
    Time::SetTimeScale(1);
    Frames(2);
    EXPECT_TRUE(ran);
}

// With a delay of 1 s and a duration of 2 s, the start action runs at 1 s, the half-way action at
// 1 + 2 / 2 = 2 s and the last one at 4 s; the member is free 0.8 s later.
TEST_F(CodePoolTest, ADurationRunFollowsItsTimeline) {
    MakePool(1);
    double start = Time::time();
    std::map<std::string, double> at;
    std::vector<float> progress;
    int perFrame = 0;
    // The callback runs long after mark has returned, so it copies what, while at and start are
    // locals of the test and can be held by reference.
    auto mark = [&](const char* what) { return [&at, &start, what] { at[what] = Time::time() - start; }; };
    manager->Executer(
        1, 2, [&](float p) { progress.push_back(p); }, mark("start"), [&] { ++perFrame; }, mark("half"),
        mark("after"));
    // Drops the lines logged so far, so that the check at the end sees only those of this run.
    Log::TakeLines();
    RunUntil(start + 4.7);
    EXPECT_NEAR(at["start"], 1.0, 1e-4);
    EXPECT_NEAR(at["half"], 2.0, 1e-4);
    EXPECT_NEAR(at["after"], 4.0, 1e-4);
    ASSERT_FALSE(progress.empty());
    EXPECT_NEAR(progress.back(), 1.5, 0.06);
    EXPECT_EQ(perFrame, static_cast<int>(progress.size()));
    EXPECT_THAT(Busy(), ElementsAre(true));
    RunUntil(start + 4.8);
    EXPECT_THAT(Busy(), ElementsAre(false));
    std::vector<std::string> lines;
    for (auto& l : Log::TakeLines()) {
        lines.push_back(l.text);
        EXPECT_EQ(l.level, LogLevel::Debug) << l.text;
    }
    EXPECT_THAT(lines, ElementsAre("after duration", "Code pool Set DeActive"));
}

TEST_F(CodePoolTest, AnActionOfAnUnloadedSceneIsSkippedButTheMemberStillFreesOnTime) {
    MakePool(1);
    SceneManager::RegisterScene("Other", [] {});
    GameObject* rider = GameObject::Create("rider");
    // The handle reads null once the object is destroyed, which the raw pointer captured by the
    // action could not tell.
    Handle<GameObject> riderHandle(rider);
    bool ran = false;
    manager->Wait(1, [&ran, rider] {
        ran = true;
        rider->SetActive(true);  // would touch freed memory if it ran after the scene went
    });
    SceneManager::LoadScene("Other");
    Frames(12);
    EXPECT_EQ(riderHandle.Get(), nullptr);
    EXPECT_FALSE(ran);
    Frames(18);
    EXPECT_THAT(Busy(), ElementsAre(false));
}
