// Trigger entries found by the physics: once per entry, the enable and activity rules, static and
// moving bodies, oriented boxes, and the runner's direct report.
#include <gmock/gmock.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Registry.h"
#include "support/EngineFixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Notes "self<-other" for every OnTriggerEnter it receives.
class Toucher : public Component {
public:
    static inline std::vector<std::string> entries;
    static void Register(ClassBinder<Toucher>&) {}
    void OnTriggerEnter(Collider& other) override {
        entries.push_back(gameObject()->name + "<-" + other.gameObject()->name);
    }
};

class TriggerTest : public EngineTest {
protected:
    GameObject* rider = nullptr;
    Collider* riderBox = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        RegisterComponent<Toucher>("Toucher");
        Toucher::entries.clear();
        rider = GameObject::Create("rider");
        rider->AddComponent<Rigidbody>();
        riderBox = rider->AddComponent<Collider>();
        riderBox->isTrigger = false;
        riderBox->size = {1.2f, 2, 2.4f};
        rider->AddComponent<Toucher>();
        rider->transform.position = {0, 1, -10};
    }

    GameObject* Box(const std::string& name, Vec3 at, bool trigger = true) {
        GameObject* o = GameObject::Create(name);
        o->transform.position = at;
        o->AddComponent<Collider>()->isTrigger = trigger;
        o->AddComponent<Toucher>();
        return o;
    }
    std::vector<std::string> Take() {
        auto e = Toucher::entries;
        Toucher::entries.clear();
        return e;
    }
    void MoveRiderTo(float z) {
        rider->transform.position.z = z;
        Frames(1);
    }
};

}  // namespace

TEST_F(TriggerTest, AnOverlapEntersOnceAndAgainOnlyAfterSeparating) {
    Box("coin", {0, 1, 0});
    Frames(1);
    EXPECT_THAT(Take(), IsEmpty());
    MoveRiderTo(0);
    EXPECT_THAT(Take(), ElementsAre("rider<-coin", "coin<-rider"));  // the mover's side first
    MoveRiderTo(0.5f);
    Frames(3);
    EXPECT_THAT(Take(), IsEmpty());  // staying inside is no new entry
    MoveRiderTo(10);
    MoveRiderTo(0);
    EXPECT_THAT(Take(), ElementsAre("rider<-coin", "coin<-rider"));
}

TEST_F(TriggerTest, DisabledOrInactiveCollidersTakeNoPartAndEnterAgainWhenBack) {
    GameObject* coin = Box("coin", {0, 1, 0});
    Collider* coinBox = coin->GetComponent<Collider>();
    coinBox->SetEnabled(false);
    MoveRiderTo(0);
    EXPECT_THAT(Take(), IsEmpty());
    coinBox->SetEnabled(true);  // back while overlapping: an entry
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("rider<-coin", "coin<-rider"));

    riderBox->SetEnabled(false);  // switched off and on while still overlapping
    Frames(1);
    riderBox->SetEnabled(true);
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("rider<-coin", "coin<-rider"));

    coin->SetActive(false);
    Frames(1);
    coin->SetActive(true);
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("rider<-coin", "coin<-rider"));

    GameObject* parent = GameObject::Create("parent");
    GameObject* hazard = Box("hazard", {0, 1, 0});
    hazard->SetParent(parent);
    parent->SetActive(false);  // inactive through its parent
    Frames(2);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(TriggerTest, ATriggerIsNeededAndTwoStaticBoxesNeverMeet) {
    Box("wall", {0, 1, 0}, false);  // the rider is no trigger either
    Box("a", {20, 0, 0});
    Box("b", {20, 0, 0.5f});  // two static triggers overlapping each other
    MoveRiderTo(0);
    Frames(2);
    EXPECT_THAT(Take(), IsEmpty());

    // Two moving triggers do meet.
    GameObject* bird = Box("bird", {40, 0, 0});
    bird->AddComponent<Rigidbody>();
    GameObject* other = Box("other", {40, 0, 5});
    other->AddComponent<Rigidbody>();
    Frames(1);
    other->transform.position.z = 0.5f;
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("bird<-other", "other<-bird"));
}

TEST_F(TriggerTest, BoxesFollowWorldTransformsWithRotationScaleAndCenter) {
    // A thin plank across the course, 10 m wide, turned 90 degrees so it runs along the course.
    GameObject* level = GameObject::Create("level");
    level->transform.position = {100, 0, 0};
    GameObject* plank = Box("plank", {0, 1, 0});
    plank->SetParent(level);
    plank->GetComponent<Collider>()->size = {10, 1, 0.2f};
    plank->transform.rotation = {0, 90, 0};
    Collider* offset = Box("offset", {0, 1, 0})->GetComponent<Collider>();
    offset->center = {0, 0, 30};  // the box sits 30 m ahead of its object

    rider->transform.position = {104, 1, 0};  // beside the unturned plank's end: outside when turned
    Frames(1);
    EXPECT_THAT(Take(), IsEmpty());
    rider->transform.position = {100, 1, 4};
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("rider<-plank", "plank<-rider"));
    rider->transform.position = {0, 1, 30};
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("rider<-offset", "offset<-rider"));
}

TEST_F(TriggerTest, AStaticBoxPlacedAfterCreationIsFoundWhereItWasPut) {
    GameObject* flag = Box("finish", {0, 0, 0});
    flag->transform.position = {0, 1, 50};  // the level places it after making it, same frame
    MoveRiderTo(0);
    EXPECT_THAT(Take(), IsEmpty());
    MoveRiderTo(50);
    EXPECT_THAT(Take(), ElementsAre("rider<-finish", "finish<-rider"));

    // Moved again once it sat in the grid: found at its new place after the periodic re-check.
    MoveRiderTo(0);
    flag->transform.position = {0, 1, 80};
    Frames(2);
    MoveRiderTo(80);
    EXPECT_THAT(Take(), ElementsAre("rider<-finish", "finish<-rider"));
    auto lines = Log::TakeLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_THAT(lines.back().text,
                ::testing::HasSubstr("'finish' moved; a collider that moves needs a Rigidbody"));
}

TEST_F(TriggerTest, ADestroyedOrDisabledPartnerGetsNoQueuedContact) {
    GameObject* coin = Box("coin", {0, 1, 0});
    Collider* coinBox = coin->GetComponent<Collider>();
    Physics::ReportTrigger(*riderBox, *coinBox);  // the runner's touch
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("rider<-coin", "coin<-rider"));

    Physics::ReportTrigger(*riderBox, *coinBox);
    coinBox->SetEnabled(false);
    Frames(1);
    EXPECT_THAT(Take(), IsEmpty());
    coinBox->SetEnabled(true);

    MoveRiderTo(0);
    Take();
    Destroy(coin);
    MoveRiderTo(5);
    MoveRiderTo(0);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(TriggerTest, OverlapTestUsesOrientedBoxes) {
    GameObject* a = Box("a", {0, 0, 0});
    GameObject* b = Box("b", {1.3f, 0, 1.3f});
    Collider& ca = *a->GetComponent<Collider>();
    Collider& cb = *b->GetComponent<Collider>();
    EXPECT_FALSE(Physics::Overlapping(ca, cb));
    a->transform.rotation = {0, 45, 0};  // its corner reaches 0.707 along x and z: still apart
    b->transform.rotation = {0, 45, 0};
    EXPECT_FALSE(Physics::Overlapping(ca, cb));  // the bounding boxes would overlap, the boxes do not
    b->transform.position = {0.6f, 0, 0.6f};
    EXPECT_TRUE(Physics::Overlapping(ca, cb));
}

TEST_F(TriggerTest, HugeFarAndBrokenBoxesNeitherCrashNorMissTheirContacts) {
    GameObject* ground = Box("ground", {0, 0, 0});
    ground->GetComponent<Collider>()->size = {1000, 0.2f, 100000};  // too big for the grid
    GameObject* lost = Box("lost", {0, 0, 0});
    lost->transform.position.x = std::numeric_limits<float>::quiet_NaN();
    Box("far", {5e7f, 1, 0});
    rider->transform.position = {0, 0, 20000};
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("rider<-ground", "ground<-rider"));
    rider->transform.position = {5e7f, 1, 0};
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("rider<-far", "far<-rider"));

    // A mover as big as the level still meets what it covers.
    rider->transform.position = {0, 10, 0};  // above the ground
    riderBox->size = {100, 2, 5000};
    Box("coin", {30, 10, 2000});
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("rider<-coin", "coin<-rider"));
}
