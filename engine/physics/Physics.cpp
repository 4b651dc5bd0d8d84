/*
 * Finds pairs of boxes that began to overlap and tells the components of both objects. Add and
 * Remove keep one Body slot per collider in a shared PhysicsState. DeliverContacts first runs
 * FindOverlaps, which lists static boxes in an x/z grid, tests the moving ones against them and
 * each other, and queues pairs that were absent in the previous step. Handlers run only after that
 * search, because they may enable or disable colliders and so change the lists it walks. A
 * collider's physicsSlot_ and its Body refer to each other and must change together.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <unordered_map>
#include <vector>

#include "engine/base/ServiceSlot.h"
#include "engine/io/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace {

// Holds handles, not pointers, because a handler that runs earlier in the same delivery may
// destroy either collider.
struct Contact {
    Handle<Collider> a, b;
};

// An oriented box in world space.
struct Box {
    glm::vec3 center{0};
    glm::vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    glm::vec3 half{0.5f};
    glm::vec3 min{0}, max{0};  // its axis-aligned bounds
};

struct CellRange {
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;  // inclusive; empty when x1 < x0
};

// Addressed by slot index, which is reused after removal. A moving body is listed in moving only;
// a static one is in staticSlots, and also in unplaced until the next step places it.
struct Body {
    Collider* collider = nullptr;  // null: a free slot
    bool moving = false;
    bool placed = false;     // a static body sits in the grid, or in the oversized list
    bool oversized = false;  // too large (or too far out) for the grid: tested against every mover
    Box box;
    CellRange cells;            // where a placed static body is listed
    std::uint64_t version = 0;  // transform version the box was made from
    std::uint32_t stamp = 0;    // last query that looked at it
};

struct PhysicsState {
    std::vector<Contact> contacts, delivering;
    std::vector<Body> bodies;
    std::vector<int> freeSlots;
    std::vector<int> moving;       // slots of moving bodies
    std::vector<int> unplaced;     // static bodies enabled since the last step
    std::vector<int> staticSlots;  // every static body, for the round-robin re-check
    std::vector<int> oversized;    // static bodies spanning more cells than is worth listing
    size_t recheckCursor = 0;
    std::unordered_map<std::uint64_t, std::vector<int>> grid;
    // overlaps holds the last step's pairs and current the ones being collected; both must be
    // sorted when they are compared.
    std::vector<std::uint64_t> overlaps, current;  // sorted pair keys
    std::uint32_t stamp = 0;
    bool warnedStaticMove = false;  // said once per run
};
PhysicsState& PhysicsSlot() {
    return ServiceSlot<PhysicsState>::Get();
}

// Static bodies are read when placed; a few are re-read each frame so one that was moved after all
// is found again within a few seconds, at a cost that does not grow with the level.
constexpr size_t kRechecksPerFrame = 32;

// The casts through 32 bits stop a negative z from spreading its sign over x: (1, -1) gives
// 0x00000001ffffffff.
std::uint64_t CellKey(int x, int z) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(z);
}

// Ordering the slots gives a pair one key whichever way it is found: (7, 3) and (3, 7) both put 3
// in the high half.
std::uint64_t PairKey(int a, int b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | static_cast<std::uint32_t>(b);
}

// Static boxes listed in more cells than this go to the oversized list instead (a ground plane).
constexpr long kMaxCellsPerBody = 256;
constexpr float kGridLimit = 1e6f;  // metres; beyond it a box is oversized too

// Rounds down, so half a cell below zero lands in cell -1 instead of sharing cell 0. The clamp
// keeps the int conversion in range but does not stop NaN, so callers check Finite first.
int Cell(float v) {
    return static_cast<int>(std::floor(std::clamp(v, -kGridLimit, kGridLimit) / Physics::kCellSize));
}

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Box MakeBox(const Collider& c) {
    const glm::mat4& m = c.transform().worldMatrix();
    Box box;
    box.center = glm::vec3(m * glm::vec4(ToGlm(c.center), 1));
    glm::vec3 extent{0};
    for (int i = 0; i < 3; ++i) {
        glm::vec3 column(m[i]);
        // The column's length is the world scale along that axis: size 2 at scale 3 gives a half
        // extent of 3. A zero scale would divide by zero, so it falls back to a unit axis.
        float length = glm::length(column);
        box.axis[i] = length > 0 ? column / length : glm::vec3(i == 0, i == 1, i == 2);
        box.half[i] = std::abs(ToGlm(c.size)[i]) * 0.5f * length;
        // Sums what each box axis adds to the world bounds. A box with halves of 1 turned 45
        // degrees about y reaches 0.707 + 0.707 = 1.414 along x.
        extent += glm::abs(box.axis[i]) * box.half[i];
    }
    box.min = box.center - extent;
    box.max = box.center + extent;
    return box;
}

// Boxes that just touch count as overlapping.
bool BoundsOverlap(const Box& a, const Box& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
           a.min.z <= b.max.z && b.min.z <= a.max.z;
}

// Separating axis test of two oriented boxes: the 3 + 3 face normals and the 9 edge cross products.
bool BoxesOverlap(const Box& a, const Box& b) {
    // Nearly parallel edges have a cross product close to zero, where rounding could look like a
    // gap. The margin tips such cases towards overlap.
    constexpr float kEpsilon = 1e-6f;
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axis[i], b.axis[j]);
            absR[i][j] = std::abs(r[i][j]) + kEpsilon;
        }
    glm::vec3 d = b.center - a.center;
    // The centre offset in a's axes, so the tests below need only r and the half extents.
    float t[3] = {glm::dot(d, a.axis[0]), glm::dot(d, a.axis[1]), glm::dot(d, a.axis[2])};
    for (int i = 0; i < 3; ++i) {
        // The reach of b along a's axis. Two aligned boxes with halves of 1 and centres 3 apart
        // are separated, since 3 > 1 + 1.
        float rb = b.half[0] * absR[i][0] + b.half[1] * absR[i][1] + b.half[2] * absR[i][2];
        if (std::abs(t[i]) > a.half[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = a.half[0] * absR[0][j] + a.half[1] * absR[1][j] + a.half[2] * absR[2][j];
        if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + b.half[j]) return false;
    }
    // The axis tried is a.axis[i] x b.axis[j]. It need not be normalized because both sides of the
    // comparison scale with its length, and axes i and j drop out because the product is
    // perpendicular to them.
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = a.half[i1] * absR[i2][j] + a.half[i2] * absR[i1][j];
            float rb = b.half[j1] * absR[i][j2] + b.half[j2] * absR[i][j1];
            if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

// Searches the object and its ancestors; a disabled Rigidbody does not count. The answer is stored
// in Body::moving, so it goes stale unless MovingChanged is called when a Rigidbody or parent
// changes.
bool IsMoving(const Collider& c) {
    for (GameObject* o = c.gameObject(); o; o = o->parent())
        for (const auto& comp : o->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->isActiveAndEnabled()) return true;
    return false;
}

// Fills the gap with the last element, so the list's order is not kept. A value that is not there
// is ignored, which lets Remove try each list.
template <class T>
void EraseValue(std::vector<T>& list, T value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end()) {
        *it = list.back();
        list.pop_back();
    }
}

void Unplace(int slot) {
    Body& b = PhysicsSlot().bodies[slot];
    if (!b.placed) return;
    if (b.oversized) {
        EraseValue(PhysicsSlot().oversized, slot);
        b.oversized = false;
        b.placed = false;
        return;
    }
    // Uses the cells stored by Place, not the current transform, which may have changed since.
    // Lists that become empty stay in the grid for reuse.
    for (int x = b.cells.x0; x <= b.cells.x1; ++x)
        for (int z = b.cells.z0; z <= b.cells.z1; ++z) {
            auto it = PhysicsSlot().grid.find(CellKey(x, z));
            if (it == PhysicsSlot().grid.end()) continue;
            auto& list = it->second;
            auto at = std::find(list.begin(), list.end(), slot);
            if (at != list.end()) {
                *at = list.back();
                list.pop_back();
            }
        }
    b.placed = false;
}

// Takes the body out of its old cells first, so it is not listed twice. The version is stored even
// for a box that cannot be placed, so the re-check tries it again once its transform changes.
void Place(int slot) {
    Body& b = PhysicsSlot().bodies[slot];
    Unplace(slot);
    b.box = MakeBox(*b.collider);
    b.version = b.collider->transform().worldVersion();
    b.placed = true;
    if (!Finite(b.box.min) || !Finite(b.box.max)) {  // a broken transform: it meets nothing
        b.cells = {};
        b.placed = false;
        return;
    }
    b.cells = {Cell(b.box.min.x), Cell(b.box.min.z), Cell(b.box.max.x), Cell(b.box.max.z)};
    // Cells x -1 to 2 and z 0 to 1 count as 4 * 2 = 8.
    long count =
        (static_cast<long>(b.cells.x1) - b.cells.x0 + 1) * (static_cast<long>(b.cells.z1) - b.cells.z0 + 1);
    bool far = std::abs(b.box.min.x) >= kGridLimit || std::abs(b.box.max.x) >= kGridLimit ||
               std::abs(b.box.min.z) >= kGridLimit || std::abs(b.box.max.z) >= kGridLimit;
    if (count > kMaxCellsPerBody || far) {
        b.oversized = true;
        b.cells = {};
        PhysicsSlot().oversized.push_back(slot);
        return;
    }
    for (int x = b.cells.x0; x <= b.cells.x1; ++x)
        for (int z = b.cells.z0; z <= b.cells.z1; ++z) PhysicsSlot().grid[CellKey(x, z)].push_back(slot);
}

// Moves the slot between the lists of the two kinds. overlaps is left alone, so the switch by
// itself does not make a pair that still overlaps enter again.
void SetMoving(int slot, bool moving) {
    Body& b = PhysicsSlot().bodies[slot];
    if (b.moving == moving) return;
    if (moving) {
        Unplace(slot);
        EraseValue(PhysicsSlot().unplaced, slot);
        EraseValue(PhysicsSlot().staticSlots, slot);
        PhysicsSlot().moving.push_back(slot);
    } else {
        EraseValue(PhysicsSlot().moving, slot);
        PhysicsSlot().unplaced.push_back(slot);
        PhysicsSlot().staticSlots.push_back(slot);
    }
    b.moving = moving;
}

// Pairs where at least one is a trigger; two static bodies never meet.
void TestPair(int a, int b) {
    const Body& A = PhysicsSlot().bodies[a];
    const Body& B = PhysicsSlot().bodies[b];
    if (!A.collider->isTrigger && !B.collider->isTrigger) return;
    // The cheap bounds test goes first and spares most distant pairs the full axis test.
    if (!BoundsOverlap(A.box, B.box) || !BoxesOverlap(A.box, B.box)) return;
    PhysicsSlot().current.push_back(PairKey(a, b));
}

void FindOverlaps() {
    // Boxes are read here and not in Add, so a transform set after enabling but before this step
    // still counts.
    for (int slot : PhysicsSlot().unplaced) Place(slot);
    PhysicsSlot().unplaced.clear();
    if (!PhysicsSlot().staticSlots.empty()) {
        // The minimum keeps a short list from being checked twice in one frame. With 320 static
        // bodies a full round takes 10 frames.
        for (size_t n = 0; n < std::min(kRechecksPerFrame, PhysicsSlot().staticSlots.size()); ++n) {
            // Also brings the cursor back into range after removals have shortened the list.
            if (PhysicsSlot().recheckCursor >= PhysicsSlot().staticSlots.size())
                PhysicsSlot().recheckCursor = 0;
            int slot = PhysicsSlot().staticSlots[PhysicsSlot().recheckCursor++];
            Body& b = PhysicsSlot().bodies[slot];
            if (b.collider->transform().worldVersion() == b.version) continue;
            Place(slot);
            if (!PhysicsSlot().warnedStaticMove) {
                PhysicsSlot().warnedStaticMove = true;
                Log::Warning("Physics: the static collider on '" + b.collider->gameObject()->Path() +
                             "' moved; a collider that moves needs a Rigidbody on its object or above it");
            }
        }
    }

    PhysicsSlot().current.clear();
    // All movers get their new box before any test, because a mover is also tested against ones
    // later in the list.
    for (int slot : PhysicsSlot().moving)
        PhysicsSlot().bodies[slot].box = MakeBox(*PhysicsSlot().bodies[slot].collider);
    for (size_t i = 0; i < PhysicsSlot().moving.size(); ++i) {
        int a = PhysicsSlot().moving[i];
        Body& A = PhysicsSlot().bodies[a];
        if (!Finite(A.box.min) || !Finite(A.box.max)) continue;
        // A fresh stamp per mover marks the static bodies it has already met, without clearing
        // marks in between.
        std::uint32_t stamp = ++PhysicsSlot().stamp;
        int x0 = Cell(A.box.min.x), x1 = Cell(A.box.max.x), z0 = Cell(A.box.min.z), z1 = Cell(A.box.max.z);
        if ((static_cast<long>(x1) - x0 + 1) * (static_cast<long>(z1) - z0 + 1) > kMaxCellsPerBody) {
            // A huge mover: cheaper to look at every static body than at every cell it covers.
            for (int b : PhysicsSlot().staticSlots)
                if (PhysicsSlot().bodies[b].placed && !PhysicsSlot().bodies[b].oversized) TestPair(a, b);
            x1 = x0 - 1;  // no cell walk
        }
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z) {
                auto it = PhysicsSlot().grid.find(CellKey(x, z));
                if (it == PhysicsSlot().grid.end()) continue;
                for (int b : it->second) {
                    Body& B = PhysicsSlot().bodies[b];
                    if (B.stamp == stamp) continue;  // listed in several cells
                    B.stamp = stamp;
                    TestPair(a, b);
                }
            }
        // Oversized bodies are in no cell, so they are tested here for every mover; the huge-mover
        // loop above skips them for that reason.
        for (int b : PhysicsSlot().oversized) TestPair(a, b);
        // Starting at i + 1 tests two movers once: with three of them, 0-1, 0-2 and 1-2.
        for (size_t j = i + 1; j < PhysicsSlot().moving.size(); ++j) TestPair(a, PhysicsSlot().moving[j]);
    }
    // The walk below needs sorted keys without duplicates.
    std::sort(PhysicsSlot().current.begin(), PhysicsSlot().current.end());
    PhysicsSlot().current.erase(std::unique(PhysicsSlot().current.begin(), PhysicsSlot().current.end()),
                                PhysicsSlot().current.end());

    // Entries: in this frame's set, not in the last one's.
    auto old = PhysicsSlot().overlaps.begin();
    // Walks both sorted lists once. With old keys {2, 5} and current {2, 7}, 2 is skipped as
    // continuing, 5 ends silently and 7 is reported.
    for (std::uint64_t key : PhysicsSlot().current) {
        while (old != PhysicsSlot().overlaps.end() && *old < key) ++old;
        if (old != PhysicsSlot().overlaps.end() && *old == key) continue;
        int a = static_cast<int>(key >> 32), b = static_cast<int>(key & 0xffffffffu);
        Collider* ca = PhysicsSlot().bodies[a].collider;
        Collider* cb = PhysicsSlot().bodies[b].collider;
        // The key orders slots by number, which says nothing about which one moves.
        if (!PhysicsSlot().bodies[a].moving && PhysicsSlot().bodies[b].moving)
            std::swap(ca, cb);  // the mover first
        Physics::ReportTrigger(*ca, *cb);
    }
    // This step's pairs become the next step's old ones, and the other buffer is reused.
    std::swap(PhysicsSlot().overlaps, PhysicsSlot().current);
}

void Deliver(Collider& self, Collider& other) {
    GameObject* o = self.gameObject();
    // Goes by index and reads the size anew each time, because a handler may add components and
    // invalidate iterators.
    for (size_t i = 0; i < o->components().size(); ++i) {
        Component* c = o->components()[i].get();
        if (c->isActiveAndEnabled()) {
            // A handler that throws is logged, and the remaining components still get their call.
            try {
                c->OnTriggerEnter(other);
            } catch (const std::exception& e) {
                Log::Error(c->TypeName() + ".OnTriggerEnter on '" + o->name + "' failed: " + e.what());
            }
        }
        // Stops as soon as a handler has disabled either collider.
        if (!self.isActiveAndEnabled() || !other.isActiveAndEnabled()) return;
    }
}

}  // namespace

// Only queues the pair; no handler runs from here.
void Physics::ReportTrigger(Collider& a, Collider& b) {
    PhysicsSlot().contacts.push_back({Handle<Collider>(&a), Handle<Collider>(&b)});
}

void Physics::DeliverContacts() {
    FindOverlaps();
    // Contacts reported by a handler go into the other list and wait for the next call, so the
    // list being walked does not grow.
    std::swap(PhysicsSlot().delivering, PhysicsSlot().contacts);
    for (auto& contact : PhysicsSlot().delivering) {
        Collider* a = contact.a.Get();
        Collider* b = contact.b.Get();
        // Checked for each contact, since handlers of earlier ones may have destroyed or disabled
        // either side.
        if (!a || !b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
        Deliver(*a, *b);
        if (a->isActiveAndEnabled() && b->isActiveAndEnabled()) Deliver(*b, *a);
    }
    PhysicsSlot().delivering.clear();
}

std::unique_ptr<ServiceOwner> Physics::MakeState() {
    return ServiceSlot<PhysicsState>::Make();
}

// Builds both boxes from the current transforms, ignoring the grid, the trigger flags and whether
// the colliders are enabled.
bool Physics::Overlapping(const Collider& a, const Collider& b) {
    Box A = MakeBox(a), B = MakeBox(b);
    return BoundsOverlap(A, B) && BoxesOverlap(A, B);
}

// A collider that already has a slot is left as it is. Adding may grow bodies and move its
// elements, so no Body reference may be held across this call.
void Physics::Add(Collider* c) {
    if (c->physicsSlot_ >= 0) return;
    int slot;
    if (!PhysicsSlot().freeSlots.empty()) {
        slot = PhysicsSlot().freeSlots.back();
        PhysicsSlot().freeSlots.pop_back();
    } else {
        slot = static_cast<int>(PhysicsSlot().bodies.size());
        PhysicsSlot().bodies.emplace_back();
    }
    PhysicsSlot().bodies[slot] = Body{};
    PhysicsSlot().bodies[slot].collider = c;
    c->physicsSlot_ = slot;
    bool moving = IsMoving(*c);
    PhysicsSlot().bodies[slot].moving = moving;
    if (moving) {
        PhysicsSlot().moving.push_back(slot);
    } else {
        PhysicsSlot().unplaced.push_back(slot);
        PhysicsSlot().staticSlots.push_back(slot);
    }
}

void Physics::Remove(Collider* c) {
    int slot = c->physicsSlot_;
    // Ignores a collider whose slot is unset or now belongs to another.
    if (slot < 0 || slot >= static_cast<int>(PhysicsSlot().bodies.size()) ||
        PhysicsSlot().bodies[slot].collider != c)
        return;
    // Has to come before the Body is reset, because it needs the stored cells.
    Unplace(slot);
    EraseValue(PhysicsSlot().moving, slot);
    EraseValue(PhysicsSlot().unplaced, slot);
    EraseValue(PhysicsSlot().staticSlots, slot);
    // Its pairs end now, so coming back while still overlapping is a new entry.
    std::erase_if(PhysicsSlot().overlaps, [slot](std::uint64_t key) {
        // The slot may be in either half of the key. A key left behind would also hide the first
        // entry of the next collider given this slot.
        return static_cast<int>(key >> 32) == slot || static_cast<int>(key & 0xffffffffu) == slot;
    });
    PhysicsSlot().bodies[slot] = Body{};
    PhysicsSlot().freeSlots.push_back(slot);
    c->physicsSlot_ = -1;
}

// A collider without a slot needs nothing here, since Add works out its kind itself.
void Physics::MovingChanged(Collider* c) {
    if (c->physicsSlot_ < 0) return;
    SetMoving(c->physicsSlot_, IsMoving(*c));
}
