#pragma once
// The scene's movers (the city's cars and people, a level's walkers) stepped together, at the
// crowd's turn in the frame. What a frame reads of them (where each is, the way it heads, how
// far along its path, whether it is switched on) is kept side by side here rather than in
// components and objects spread through memory, so a frame over hundreds of people and cars
// reads a few pages. They are stepped in the scene's order, as their own every-frame steps
// would be, so each one's look ahead sees the others just as it would: those before it in the
// scene have moved this frame, those after it not yet.
#include <cstdint>
#include <vector>

#include "core/Component.h"
#include "core/InstanceOf.h"
#include "core/Math.h"
#include "driving/MoverGrid.h"
#include "physics/PhysicsWorld.h"

namespace owl {

class PathMover;
class PhysicsBody;
class SceneObject;

// Without a window, a mover whose body rests (far from the bus and every trigger) is not placed
// each frame: nothing reads its object. The physics world has them placed before it looks.
class MoverCrowd : public ComponentOf<MoverCrowd>,
                   public InstanceOf<MoverCrowd>,
                   public PhysicsWorld::LazyMover {
  public:
    MoverCrowd() = default;
    // A copy starts with no movers of its own.
    MoverCrowd(const MoverCrowd& other) : ComponentOf(other) {}
    ~MoverCrowd() override;

    // `instance`: the crowd of the scene. A mover that starts without one makes one.
    static MoverCrowd& of(Engine& engine);

    void onStart() override;
    void onFrame() override;
    void onDestroyed() override;

    void placeObjects() override;
    void placeObjectOf(const PhysicsBody& body) override;
    void restsReviewed() override;

    // A started mover joins with its path, speed, pause and look-ahead as they are; it leaves
    // when it is destroyed.
    void join(PathMover& mover);
    void leave(PathMover& mover);

    [[nodiscard]] const Vec3& at(std::uint32_t slot) const noexcept {
        auto& w = const_cast<Walker&>(walkers_[slot]);
        locate(w);
        return w.at;
    }

    // Calls `visit(mover, at)` for each mover within `reach` of `centre` on both axes (others
    // may be visited too, some twice: a look that keeps the nearest does not mind).
    template <class Visit>
    void forEachNear(const Vec3& centre, float reach, Visit&& visit) const {
        refile();
        grid_.forEachNear(centre, reach,
                          [&](MoverGrid::Id id) { visit(*walkers_[id].mover, at(id)); });
    }

  private:
    // One mover's state, as a frame reads and writes it: what every frame reads of every mover
    // first, in one cache line, then what only a look or a placing reads.
    struct alignas(64) Walker {
        std::size_t segment = 0;  // heading from path[segment] to the next point
        // The segment it is on, once worked out: its number and length here, its ends below.
        std::size_t hereIndex = SIZE_MAX;
        float hereLength = 0.0f;
        float along = 0.0f;    // metres along the segment
        float waiting = 0.0f;  // seconds of pause left
        float speed = 0.0f, yieldDistance = 0.0f;
        // Metres it and the others may still move before another could be in its way: until
        // then a look for them would find none, and it need not look.
        float clearance = 0.0f;
        // Metres it and the bus may still move before the bus could be in its way.
        float busRoom = 0.0f;
        // Metres it may still go before it could leave the grid cell it is filed under.
        float cellRoom = 0.0f;
        bool active = false;    // its object is switched on in the scene
        bool followed = true;   // physics reads its object every step: it is placed
        bool unplaced = false;  // its object is not where it is
        // Where it is and the way it heads follow `segment` and `along` only once asked for:
        // on most frames nothing looks at where a far mover is.
        bool located = false;

        Vec3 hereFrom{0.0f};
        Vec3 hereWay{0.0f};  // to the next point
        Vec3 at{0.0f};
        Vec3 heading{0.0f, 0.0f, 1.0f};
        float pause = 0.0f;
        MoverGrid::Cell cell = 0;
        PathMover* mover = nullptr;
        SceneObject* object = nullptr;
        PhysicsBody* body = nullptr;  // the kinematic body on its object, if any
        std::uint64_t order = 0;      // its place in the scene's order
        Quat facing = kIdentityRotation;
        std::size_t facingSegment = SIZE_MAX;  // the segment `heading` and `facing` belong to
        // The parent's world pose at its last pose version, so placing need not climb up.
        const SceneObject* cachedParent = nullptr;
        std::uint64_t parentVersion = 0;
        Vec3 parentPosition{0.0f};
        Quat parentInverse = kIdentityRotation;
        Quat localFacing = kIdentityRotation;  // `facing` in the parent's frame
        std::size_t localFacingSegment = SIZE_MAX;
    };
    // The player's bus as the movers see it this frame: it does not move while they step.
    struct BusView {
        bool present = false;
        Vec3 centre{0.0f}, along{0.0f};
        // How far it may have come since the last frame: every mover's room for it shrinks
        // by this much (`jumped`: it has just appeared, and all look at it again).
        float moved = 0.0f;
        bool jumped = false;
    };

    static void startAlong(Walker& w);
    // Works out the segment it is on, if it has just turned onto it.
    static void refreshSegment(Walker& w);
    static void locate(Walker& w);
    // Puts its object where it is, working that out first if need be.
    static void place(Walker& w);
    void step(Walker& w, float dt);
    // Whether the bus is in its way, and how far it can be sure the bus is not.
    [[nodiscard]] static bool blockedByBus(Walker& w, const BusView& bus);
    void refileAfterStep(Walker& w);
    // Looks for another mover in its way, and sets how far it can be sure of none.
    [[nodiscard]] bool blockedByMover(Walker& w, std::uint32_t slot) const;
    void lookAgain() noexcept;
    void refreshActivity();
    void refile() const;

    std::vector<Walker> walkers_;  // in the scene's order
    BusView bus_;
    float fastest_ = 0.0f;    // metres per second of the fastest mover
    float lastDelta_ = 0.0f;  // the last step's seconds
    std::uint64_t seenActivity_ = UINT64_MAX;
    PhysicsWorld* physics_ = nullptr;  // the world told of this crowd
    bool placeAll_ = true;             // a window draws every mover: all are placed
    mutable MoverGrid grid_;
    mutable bool refile_ = false;  // the slots changed: the grid is filed again before a look
};

}  // namespace owl
