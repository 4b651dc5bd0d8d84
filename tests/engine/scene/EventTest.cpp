// Handler lists: order, matching removal, changes during a raise, handlers whose component is gone,
// handlers that throw.
#include <gmock/gmock.h>

#include <stdexcept>

#include "engine/scene/Event.h"
#include "packages/mediation/MediationEvent.h"
#include "support/EngineFixture.h"

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Writes "name.operation" entries into a log shared by several listeners, so one list shows the
// order across all of them. It is a plain object, not a component. `event` has to be set before
// RemoveSelf is raised, because that operation dereferences it.
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    Event* event = nullptr;
    void A() { log->push_back(name + ".A"); }
    void B() { log->push_back(name + ".B"); }
    void RemoveSelf() {
        log->push_back(name + ".RemoveSelf");
        event->Remove(this, &Listener::RemoveSelf);
    }
};

// A handler that fails the way a save on a full disk does.
struct Saver : Component {
    void Save() { throw std::runtime_error("cannot write SavedGame.json: No space left on device"); }
    // Ignores its argument; it gives an event that carries an int a handler that fails with the
    // same message as Save.
    void SaveCoins(int) { Save(); }
    static void Register(ClassBinder<Saver>&) {}
};

using EventTest = EngineTest;

}  // namespace

TEST_F(EventTest, RaisesInOrderAddedAndRemovesOnlyTheMatchingObjectAndOperation) {
    std::vector<std::string> log;
    Listener x{&log, "x"}, y{&log, "y"};
    Event e;
    e.Raise();  // nothing added: nothing happens
    e.Add(&x, &Listener::A);
    e.Add(&y, &Listener::A);
    e.Add(&x, &Listener::B);
    e.Raise();
    EXPECT_THAT(log, ElementsAre("x.A", "y.A", "x.B"));

    log.clear();
    e.Remove(&x, &Listener::A);
    e.Remove(&y, &Listener::B);  // never added: no effect
    e.Raise();
    EXPECT_THAT(log, ElementsAre("y.A", "x.B"));
}

TEST_F(EventTest, AHandlerMayRemoveItselfWhileTheListIsBeingRaised) {
    std::vector<std::string> log;
    Event e;
    Listener x{&log, "x", &e}, y{&log, "y", &e};
    e.Add(&x, &Listener::RemoveSelf);
    e.Add(&y, &Listener::A);
    e.Raise();
    e.Raise();
    // The first raise runs both handlers: x leaves the list while it is being walked, and y, next
    // in line, must not be skipped. The second raise finds y alone.
    EXPECT_THAT(log, ElementsAre("x.RemoveSelf", "y.A", "y.A"));
    EXPECT_EQ(e.Count(), 1u);
}

TEST_F(EventTest, AHandlerOfADestroyedComponentIsNotCalled) {
    Event e;
    auto* p = GameObject::Create("Gone")->AddComponent<Probe>();
    e.Add(p, &Probe::Poke);
    Destroy(p->gameObject());
    // Throws away what creating the probe logged, so an entry found after the raise could only
    // come from Poke. No frame has run since Destroy, so the handler must already be skipped while
    // the destruction is pending.
    TakeJournal();
    e.Raise();
    EXPECT_TRUE(TakeJournal().empty());
}

TEST_F(EventTest, DuringARaiseARemovedHandlerIsNotCalledAndAnAddedOneWaitsForTheNextRaise) {
    std::vector<std::string> log;
    Event e;
    Listener x{&log, "x", &e}, y{&log, "y", &e}, z{&log, "z", &e};
    struct Changer {
        Event* e;
        Listener *y, *z;
        std::vector<std::string>* log;
        bool nested = false;
        void Change() {
            log->push_back("change");
            e->Remove(y, &Listener::A);  // later in this raise: not called now
            e->Add(z, &Listener::A);     // joins after the outermost raise
            // Without this guard Change would raise the event that calls it again without end.
            if (!nested) {
                nested = true;
                e->Raise();  // a raise inside a raise follows the same rules
            }
        }
    } changer{&e, &y, &z, &log};
    e.Add(&x, &Listener::A);
    e.Add(&changer, &Changer::Change);
    e.Add(&y, &Listener::A);
    e.Add(&y, &Listener::B);
    e.Raise();
    // The outer raise logs x.A and the first change, which starts the inner raise: x.A, change,
    // then y.B, with y.A already removed. Back in the outer raise, y.A is skipped too and y.B runs
    // a second time.
    EXPECT_THAT(log, ElementsAre("x.A", "change", "x.A", "change", "y.B", "y.B"));
    EXPECT_EQ(e.Count(), 5u);  // x.A, Change, y.B and z.A twice

    log.clear();
    e.Raise();
    // `nested` is still true, so there is no inner raise. Change adds a third z.A here, but that
    // one waits, so two are heard.
    EXPECT_THAT(log, ElementsAre("x.A", "change", "y.B", "z.A", "z.A"));
}

TEST_F(EventTest, AHandlerThatThrowsIsLoggedByNameAndTheOthersStillRun) {
    RegisterComponent<Saver>("Saver");
    auto* before = GameObject::Create("Before")->AddComponent<Probe>();
    auto* saver = GameObject::Create("GamePlayController")->AddComponent<Saver>();
    auto* after = GameObject::Create("After")->AddComponent<Probe>();
    // Returns the text of the latest error line, or an empty string if there was none, which then
    // fails the substring checks.
    auto lastError = [] {
        std::string text;
        for (const LogLine& l : Log::TakeLines())
            if (l.level == LogLevel::Error) text = l.text;
        return text;
    };

    Event levelComplete;
    levelComplete.Add(before, &Probe::Poke);
    // Added between the two probes, so "After.Poke" in the journal proves that the raise went on
    // past the throw.
    levelComplete.Add(saver, &Saver::Save);
    levelComplete.Add(after, &Probe::Poke);
    TakeJournal();
    EXPECT_NO_THROW(levelComplete.Raise());
    EXPECT_THAT(TakeJournal(), ElementsAre("Before.Poke", "After.Poke"));
    // The match stops at the colon and resumes at the bracket, leaving out the line number, which
    // shifts whenever this file is edited.
    EXPECT_THAT(lastError(),
                AllOf(HasSubstr("Handler of Saver on 'GamePlayController' (added at "
                                "scene/EventTest.cpp:"),
                      HasSubstr(") failed: cannot write SavedGame.json: No space left on device")));

    // The ad SDK's events keep the same rule.
    MediationEvent<int> paid;
    paid.Add(saver, &Saver::SaveCoins);
    // Added after the failing handler, so `number` shows that the raised 3 still got through.
    paid.Add(after, &Probe::Add);
    EXPECT_NO_THROW(paid.Raise(3));
    EXPECT_EQ(after->number, 3);
    EXPECT_THAT(lastError(), HasSubstr("Handler of Saver on 'GamePlayController'"));
}
