// Timed routines and delayed calls: when waits end, what pauses them, what stops them.
#include <gmock/gmock.h>

#include "engine/scene/Registry.h"
#include "engine/scene/RoutineScheduler.h"
#include "support/EngineFixture.h"

namespace {

using RoutineTest = EngineTest;

// Remembers the frame at which each step of its routine ran.
class Waiter : public Component {
public:
    // Binds nothing, since the tests call the routines from C++ and set no fields from a file.
    static void Register(ClassBinder<Waiter>&) {}
    std::vector<uint64_t> frames;
    bool localDestroyed = false;

    // Lives inside the coroutine's frame, so its destructor shows when that frame is freed. It
    // writes through a pointer into the component, which must still exist at that moment.
    struct Guard {
        bool* flag;
        ~Guard() { *flag = true; }
    };

    Routine GameWait(float s) {
        co_await WaitSeconds(s);
        frames.push_back(Time::frameCount);
    }
    Routine RealWait(float s) {
        co_await WaitRealSeconds(s);
        frames.push_back(Time::frameCount);
    }
    // Records before it waits, so the first entry is made by StartRoutine itself and each later
    // frame adds one. The loop has no exit, so the guard fires when the routine is ended from
    // outside.
    Routine EveryFrame() {
        Guard g{&localDestroyed};
        for (;;) {
            frames.push_back(Time::frameCount);
            co_await NextFrame();
        }
    }
    Routine SwitchSelfOff() {
        co_await NextFrame();
        gameObject()->SetActive(false);
        frames.push_back(Time::frameCount);  // runs on to the next wait
        co_await NextFrame();
        frames.push_back(999);  // never
    }
    Routine Throws() {
        // Waiting first makes the exception arise while a frame is running, not inside
        // StartRoutine.
        co_await NextFrame();
        throw std::runtime_error("boom");
    }
};

// Also registers the type, so call this before adding a Waiter to another object by hand.
Waiter* MakeWaiter() {
    RegisterComponent<Waiter>("Waiter");
    return GameObject::Create("W")->AddComponent<Waiter>();
}

}  // namespace

// Steps of 0.1 s reach 0.1, 0.2 and 0.3, so waits of 0.25 s and 0.3 s both end at frame 3. An
// exact multiple must not slip a frame through rounding, and a wait of zero still lasts until the
// next frame.
TEST_F(RoutineTest, AWaitEndsAtTheFirstFrameAtWhichItsTimeHasPassed) {
    struct Case {
        float dt, seconds;
        uint64_t frame;
    } cases[] = {
        {0.1f, 0.25f, 3}, {0.1f, 0.3f, 3}, {1.0f / 60, 4.0f, 240}, {0.5f, 0.0f, 1}, {1.0f / 60, 1.0f, 60}};
    for (const Case& c : cases) {
        // Starts the engine afresh for each case, because the expected frame numbers count from
        // zero.
        SetUp();
        Waiter* w = MakeWaiter();
        w->StartRoutine(w->GameWait(c.seconds));
        // The limit lies above the longest case, 240 frames, so a wait that never ends fails the
        // size check instead of hanging the test.
        for (int i = 0; i < 400 && w->frames.empty(); ++i) Engine::Step(c.dt);
        ASSERT_EQ(w->frames.size(), 1u);
        EXPECT_EQ(w->frames[0], c.frame) << "dt " << c.dt << " wait " << c.seconds;
    }
}

TEST_F(RoutineTest, TimeScaleZeroFreezesGameTimeWaitsButNotRealTimeWaits) {
    Waiter* game = MakeWaiter();
    Waiter* real = GameObject::Create("R")->AddComponent<Waiter>();
    game->StartRoutine(game->GameWait(0.5f));
    real->StartRoutine(real->RealWait(0.5f));
    Time::timeScale = 0;
    Frames(20);
    EXPECT_TRUE(game->frames.empty());
    // A fixture frame is 0.1 s, so 0.5 s of real time is over at frame 5 even with game time
    // stopped.
    EXPECT_EQ(real->frames, std::vector<uint64_t>{5});
    Time::timeScale = 1;
    Frames(5);
    // The 20 frozen frames count for nothing; five more at normal speed supply the 0.5 s, giving
    // frame 25.
    EXPECT_EQ(game->frames, std::vector<uint64_t>{25});
}

TEST_F(RoutineTest, DeactivatingDestroyingOrStoppingEndsTheRoutineAndFreesItsFrame) {
    for (int way = 0; way < 3; ++way) {
        SetUp();
        Waiter* w = MakeWaiter();
        w->StartRoutine(w->EveryFrame());
        Frames(2);
        // One entry from the start and one from each of the two frames.
        EXPECT_EQ(w->frames.size(), 3u);
        if (way == 0) w->gameObject()->SetActive(false);
        if (way == 1) Destroy(w->gameObject());
        if (way == 2) w->StopAllRoutines();
        // After Destroy the component may no longer be read, so that case relies on the running
        // count alone. The other two must free the frame before their call returns.
        if (way != 1) {
            EXPECT_TRUE(w->localDestroyed) << way;
        }
        Frames(2);
        EXPECT_EQ(RoutineScheduler::RunningCount(), 0u) << way;
        if (way != 1) {
            EXPECT_EQ(w->frames.size(), 3u) << way;
            w->gameObject()->SetActive(true);  // a routine does not come back with its object
            Frames(1);
            EXPECT_EQ(w->frames.size(), 3u) << way;
        }
    }
}

TEST_F(RoutineTest, ARoutineThatSwitchesItsObjectOffRunsOnToItsNextWaitThenEnds) {
    Waiter* w = MakeWaiter();
    w->StartRoutine(w->SwitchSelfOff());
    Frames(3);
    // The three frames leave time for 999 to appear if the routine were wrongly resumed after its
    // second wait.
    EXPECT_EQ(w->frames, std::vector<uint64_t>{1});
    EXPECT_EQ(RoutineScheduler::RunningCount(), 0u);
}

TEST_F(RoutineTest, AnInactiveComponentCannotStartRoutines) {
    Waiter* w = MakeWaiter();
    w->gameObject()->SetActive(false);
    w->StartRoutine(w->GameWait(0));
    EXPECT_EQ(RoutineScheduler::RunningCount(), 0u);
    // Stops the test here if nothing was logged, since back() on an empty list is undefined.
    ASSERT_FALSE(Log::Lines().empty());
    EXPECT_EQ(Log::Lines().back().level, LogLevel::Warning);
}

TEST_F(RoutineTest, AnExceptionInARoutineIsLoggedAndTheGameGoesOn) {
    Waiter* w = MakeWaiter();
    w->StartRoutine(w->Throws());
    // The first frame throws; the second shows that the frame loop still runs.
    Frames(2);
    ASSERT_FALSE(Log::Lines().empty());
    EXPECT_EQ(Log::Lines().back().level, LogLevel::Error);
    EXPECT_THAT(Log::Lines().back().text, ::testing::HasSubstr("boom"));
    EXPECT_EQ(RoutineScheduler::RunningCount(), 0u);
}

TEST_F(RoutineTest, InvokeCallsTheNamedOperationAfterItsDelayInGameTime) {
    GameObject* o = GameObject::Create("P");
    auto* p = o->AddComponent<Probe>();
    Frames(1);
    TakeJournal();
    p->Invoke("Poke", 0.3f);
    Time::timeScale = 0;
    Frames(5);
    Time::timeScale = 1;
    // Gives 0.2 s of game time; the five frozen frames before it add nothing to the 0.3 s delay.
    Frames(2);
    EXPECT_THAT(TakeJournal(), ::testing::Not(::testing::Contains("P.Poke")));
    Frames(1);
    // The check above emptied the journal, so this is the third frame alone: the delayed call
    // comes after that frame's Update.
    EXPECT_THAT(TakeJournal(), ::testing::ElementsAre("P.Update", "P.Poke"));

    p->Invoke("Poke", 0.1f);
    // Destroying the object also cancels its pending call, though the frames that follow would
    // cover the 0.1 s delay.
    Destroy(o);
    Frames(3);
    EXPECT_THAT(TakeJournal(), ::testing::Not(::testing::Contains("P.Poke")));
}
