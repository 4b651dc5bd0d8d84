// Handler lists: order, matching removal, changes during a raise, handlers whose component is gone.
#include <gmock/gmock.h>

#include "engine/scene/Event.h"
#include "support/EngineFixture.h"

using ::testing::ElementsAre;

namespace {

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
    EXPECT_THAT(log, ElementsAre("x.RemoveSelf", "y.A", "y.A"));
    EXPECT_EQ(e.Count(), 1u);
}

TEST_F(EventTest, AHandlerOfADestroyedComponentIsNotCalled) {
    Event e;
    auto* p = GameObject::Create("Gone")->AddComponent<Probe>();
    e.Add(p, &Probe::Poke);
    Destroy(p->gameObject());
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
    EXPECT_THAT(log, ElementsAre("x.A", "change", "x.A", "change", "y.B", "y.B"));
    EXPECT_EQ(e.Count(), 5u);  // x.A, Change, y.B and z.A twice

    log.clear();
    e.Raise();
    EXPECT_THAT(log, ElementsAre("x.A", "change", "y.B", "z.A", "z.A"));
}
