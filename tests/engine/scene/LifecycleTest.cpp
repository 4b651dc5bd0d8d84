// Which hooks a component gets, and when: creation, activation, scene changes and destruction.
#include <gmock/gmock.h>

#include "engine/scene/Registry.h"
#include "support/EngineFixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {
using LifecycleTest = EngineTest;

// Gives a test an object whose hooks show up in the journal as "name.Hook". If the object is
// active in the hierarchy, Awake and OnEnable are already logged when this returns, so many tests
// call TakeJournal before the step they check.
GameObject* WithProbe(const char* name, GameObject* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddComponent<Probe>();
    return o;
}
}  // namespace

TEST_F(LifecycleTest, CreationRunsAwakeAndOnEnableAtOnceThenStartBeforeTheFirstUpdate) {
    GameObject* a = WithProbe("A");
    WithProbe("C", a);
    EXPECT_THAT(TakeJournal(), ElementsAre("A.Awake", "A.OnEnable", "C.Awake", "C.OnEnable"));
    Frames(2);
    // Both Starts come before the first Update, parent before child, and the second frame brings
    // updates without another Start.
    EXPECT_THAT(TakeJournal(),
                ElementsAre("A.Start", "C.Start", "A.Update", "C.Update", "A.Update", "C.Update"));
}

TEST_F(LifecycleTest, AnInactiveObjectIsAwokenOnlyWhenFirstActivated) {
    GameObject* b = GameObject::Create("B");
    // Must come before AddComponent: on an active object the probe would get Awake and OnEnable at
    // once.
    b->SetActive(false);
    b->AddComponent<Probe>();
    Frames(1);
    EXPECT_THAT(TakeJournal(), IsEmpty());

    b->SetActive(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("B.Awake", "B.OnEnable"));
    b->SetActive(false);
    b->SetActive(true);
    Frames(1);
    // Awake is not repeated on the second activation. Start was still owed, since the object had
    // been switched off before a frame ran, and it comes once, ahead of the first Update.
    EXPECT_THAT(TakeJournal(), ElementsAre("B.OnDisable", "B.OnEnable", "B.Start", "B.Update"));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheWholeTreeButNotInactiveChildren) {
    GameObject* parent = WithProbe("P");
    WithProbe("Kid", parent);
    GameObject* off = WithProbe("Off", parent);
    off->SetActive(false);
    // Drops the creation entries and Off's own OnDisable, so what follows is caused by the parent
    // alone.
    TakeJournal();

    parent->SetActive(false);
    EXPECT_THAT(TakeJournal(), ElementsAre("P.OnDisable", "Kid.OnDisable"));
    EXPECT_FALSE(off->activeInHierarchy());
    parent->SetActive(true);
    // Off keeps its own inactive flag, so switching the parent back on does not enable it.
    EXPECT_THAT(TakeJournal(), ElementsAre("P.OnEnable", "Kid.OnEnable"));
}

TEST_F(LifecycleTest, DestroyIsDeferredButHandlesGoNullAtOnce) {
    GameObject* a = WithProbe("A");
    GameObject* kid = WithProbe("Kid", a);
    // One handle each for the destroyed object, its child and its component: destroying the parent
    // must null all three, though Destroy was called on the parent alone.
    Handle<GameObject> ha(a), hk(kid);
    Handle<Probe> hp(a->GetComponent<Probe>());
    TakeJournal();

    Destroy(a);
    EXPECT_EQ(ha.Get(), nullptr);
    EXPECT_EQ(hk.Get(), nullptr);
    EXPECT_EQ(hp.Get(), nullptr);
    EXPECT_THAT(TakeJournal(), IsEmpty());  // hooks run at the end of the frame
    Frames(1);
    // The whole tree is disabled first, parent before child, and only then do the OnDestroy hooks
    // run.
    EXPECT_THAT(TakeJournal(), ElementsAre("A.OnDisable", "Kid.OnDisable", "A.OnDestroy", "Kid.OnDestroy"));
    EXPECT_TRUE(SceneManager::ActiveScene().objects().empty());
}

TEST_F(LifecycleTest, SceneChangeDestroysTheOldObjectsAndKeepsPersistentOnes) {
    SceneManager::RegisterScene("Next", [] { WithProbe("Fresh"); });
    GameObject* old = WithProbe("Old");
    GameObject* kept = WithProbe("Kept");
    // A mark to recognise the component by: finding 7 after the scene change shows that its state
    // was carried over, not rebuilt.
    kept->GetComponent<Probe>()->number = 7;
    DontDestroyOnLoad(kept);
    Handle<GameObject> hOld(old), hKept(kept);
    // Lets the pending Starts run now, so that they do not mix with the entries of the scene
    // change.
    Frames(1);
    TakeJournal();

    SceneManager::LoadScene("Next");
    EXPECT_TRUE(hOld.Get());  // a plain load waits for the end of the frame
    Frames(1);
    // Kept was created after Old but updates first, because persistent objects lead the order. Old
    // still gets its last Update before it is torn down, and the new scene is built after that.
    EXPECT_THAT(TakeJournal(), ElementsAre("Kept.Update", "Old.Update", "Old.OnDisable", "Old.OnDestroy",
                                           "Fresh.Awake", "Fresh.OnEnable"));
    EXPECT_EQ(hOld.Get(), nullptr);
    ASSERT_TRUE(hKept.Get());
    EXPECT_EQ(hKept->GetComponent<Probe>()->number, 7);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Next");
    Frames(1);
    // Fresh was created at the end of the previous frame, so its Start falls in this one, before
    // any Update.
    EXPECT_THAT(TakeJournal(), ElementsAre("Fresh.Start", "Kept.Update", "Fresh.Update"));
}

TEST_F(LifecycleTest, BackgroundLoadCompletesAFrameLater) {
    SceneManager::RegisterScene("Next", [] {});
    auto op = SceneManager::LoadSceneAsync("Next");
    Frames(1);
    // After one frame the operation is still open and the old scene is still active; both change
    // together by the end of the second frame.
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Test");
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Next");
}

TEST_F(LifecycleTest, DisablingAComponentStopsItsUpdatesOnly) {
    GameObject* a = WithProbe("A");
    auto* second = a->AddComponent<Probe>();
    // Both probes sit on the same object, so without a label of its own the second one's entries
    // would look like those of the first.
    second->label = "Second";
    Frames(1);
    TakeJournal();
    second->SetEnabled(false);
    Frames(1);
    // The first probe goes on updating: SetEnabled acts on one component, not on its object.
    EXPECT_THAT(TakeJournal(), ElementsAre("Second.OnDisable", "A.Update"));
}

TEST_F(LifecycleTest, FocusAndQuitReachActiveComponents) {
    WithProbe("On");
    WithProbe("Off")->SetActive(false);
    TakeJournal();
    Engine::SetFocus(false);
    Engine::SetFocus(true);
    Engine::Quit();
    // Off gets none of the three calls, because its object is inactive.
    EXPECT_THAT(TakeJournal(), ElementsAre("On.Blur", "On.Focus", "On.Quit"));
}

TEST_F(LifecycleTest, FindObjectOfTypeSkipsInactiveObjectsUnlessAsked) {
    GameObject* off = WithProbe("Off");
    off->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Probe>(true), off->GetComponent<Probe>());
}

namespace {
class Faulty : public Component {
public:
    static void Register(ClassBinder<Faulty>&) {}
    int updates = 0;
    void Update() override {
        // Counted before the throw, so the test can see that Update was entered even though it
        // failed.
        ++updates;
        throw std::runtime_error("broken");
    }
};
}  // namespace

TEST_F(LifecycleTest, AHookThatThrowsIsLoggedAndTheOthersStillRun) {
    RegisterComponent<Faulty>("Faulty");
    auto* bad = GameObject::Create("Bad")->AddComponent<Faulty>();
    WithProbe("Good");
    TakeJournal();
    Frames(2);
    // A throw does not switch the component off: it is called again in the next frame.
    EXPECT_EQ(bad->updates, 2);
    EXPECT_THAT(TakeJournal(), ElementsAre("Good.Start", "Good.Update", "Good.Update"));
    ASSERT_FALSE(Log::Lines().empty());
    // The logged text names the component type, the hook, the object and the exception's message,
    // in that order.
    EXPECT_EQ(Log::Lines().back().text, "Faulty.Update on 'Bad' failed: broken");
}

// The start and update lists are filled as components are enabled, but hooks still run in the
// order of the scenes' object lists (persistent set first), whatever order things were enabled in.
TEST_F(LifecycleTest, StartAndUpdateFollowObjectOrderNotEnableOrder) {
    GameObject* first = GameObject::Create("First");
    first->SetActive(false);
    first->AddComponent<Probe>();
    GameObject* second = WithProbe("Second");
    GameObject* inside = WithProbe("Inside", second);  // under a parent that is switched off and on
    GameObject* kept = WithProbe("Kept");
    second->SetActive(false);
    first->SetActive(true);
    second->SetActive(true);
    // Kept was created last, but joining the persistent set moves its hooks ahead of the others,
    // which stay in creation order.
    DontDestroyOnLoad(kept);
    TakeJournal();
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("Kept.Start", "First.Start", "Second.Start", "Inside.Start",
                                           "Kept.Update", "First.Update", "Second.Update", "Inside.Update"));

    // A parent switched off takes its child out of the update pass; the cached flags follow it.
    inside->SetParent(nullptr);
    second->SetActive(false);
    inside->SetParent(second);
    EXPECT_FALSE(inside->activeInHierarchy());
    TakeJournal();
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("Kept.Update", "First.Update"));
}

TEST_F(LifecycleTest, ComponentsGoneBeforeTheirStartNeverStartAndDestroyingAParentAndChildRunsEachOnce) {
    GameObject* parent = WithProbe("Parent");
    GameObject* child = WithProbe("Child", parent);
    GameObject* early = WithProbe("Early");
    Destroy(early->GetComponent<Probe>());  // waiting to start, freed before the frame ends
    // The child is queued before its parent, whose destruction covers the child too, so the same
    // object is reached by two requests.
    Destroy(child);
    Destroy(parent);
    TakeJournal();
    Frames(2);
    // No Start appears although two frames ran. Teardown follows the order of the Destroy calls,
    // and the child's hooks are not repeated when its parent goes.
    EXPECT_THAT(TakeJournal(), ElementsAre("Early.OnDisable", "Early.OnDestroy", "Child.OnDisable",
                                           "Child.OnDestroy", "Parent.OnDisable", "Parent.OnDestroy"));
    // Destroying a component leaves its object in the scene, so Early outlives its probe.
    EXPECT_THAT(AllObjects(), ElementsAre(early));
}
