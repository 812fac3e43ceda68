#include "physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/Trace.h"
#include "physics/Collider.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsConvert.h"
#include "physics/VehicleController.h"

namespace owl {

namespace {

// Which Bullet objects meet: bodies meet everything; static solids meet only bodies; triggers
// meet bodies and other triggers (a walking passenger's trigger and the bus door).
enum Group : int { kBody = 1, kStatic = 2, kTrigger = 4, kBodyTrigger = 8, kKinematic = 16 };
constexpr int kBodyMask = kBody | kStatic | kTrigger | kBodyTrigger | kKinematic;
constexpr int kStaticMask = kBody;
constexpr int kTriggerMask = kBody | kTrigger | kBodyTrigger | kKinematic;
// Bodies moved by code (walking people, cars on their paths) meet the bus and the triggers, but
// not the static city: those pairs would be tested every step and can never report anything.
constexpr int kKinematicMask = kBody | kTrigger | kBodyTrigger;
// A contact starts when the shapes are this close. It ends only when their bounds are further
// apart than kSeparation: a bus that rebounds a hand's breadth off a wall and rolls back into
// it has not left the wall, while one that backs away and drives in again hits it twice.
constexpr btScalar kTouching = 0.01f;
constexpr btScalar kSeparation = 0.3f;
// A body moved by code meets only dynamic bodies and triggers. One that is further than
// kWakeReach from all of them, both where it is and where Bullet last had it, rests: Bullet
// keeps its old place and the step costs nothing for it (most of the city's people and cars,
// far from the bus). Rests are reviewed every kRestReviewSteps steps, and at once after a
// placement from code; closing kWakeReach between two reviews would take 300 m/s.
constexpr btScalar kWakeReach = 50.0f;
constexpr int kRestReviewSteps = 10;

std::unique_ptr<btCollisionShape> makeShape(const Collider& collider) {
    const Vec3 scale = glm::abs(collider.object().localScale());
    const Vec3 d = collider.dimensions();
    switch (collider.shape()) {
        case ColliderShape::Box:
            return std::make_unique<btBoxShape>(toBt(glm::max(d * scale * 0.5f, Vec3(0.005f))));
        case ColliderShape::Sphere:
            return std::make_unique<btSphereShape>(
                std::max(0.005f, d.x * std::max({scale.x, scale.y, scale.z})));
        case ColliderShape::Capsule: {
            const float radius = std::max(0.005f, d.x * std::max(scale.x, scale.z));
            const float cylinder = std::max(0.0f, d.y * scale.y - 2.0f * radius);
            return std::make_unique<btCapsuleShape>(radius, cylinder);
        }
    }
    return std::make_unique<btSphereShape>(0.5f);
}

// Bullet's island passes give every object that is not dynamic the same marks each step (no
// island, no solver body yet, a whole step ahead) and number the dynamic ones. Here they visit
// only the dynamic ones, in the world's order; the others keep the marks a body is made with
// (the solver sets and clears its own mark on those it meets, and reads only whether it is set).
class DynamicIslandManager : public btSimulationIslandManager {
  public:
    explicit DynamicIslandManager(const std::vector<int>& dynamic) : dynamic_(dynamic) {}

    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
        btCollisionObjectArray& objects = world->getCollisionObjectArray();
        int index = 0;
        for (const int i : dynamic_) {
            btCollisionObject* object = objects[i];
            object->setIslandTag(index++);
            object->setCompanionId(-1);
            object->setHitFraction(1.0f);
        }
        initUnionFind(index);
        findUnions(dispatcher, world);
    }

    void storeIslandActivationState(btCollisionWorld* world) override {
        btCollisionObjectArray& objects = world->getCollisionObjectArray();
        int index = 0;
        for (const int i : dynamic_) {
            btCollisionObject* object = objects[i];
            object->setIslandTag(getUnionFind().find(index));
            getUnionFind().getElement(index).m_sz = i;
            object->setCompanionId(-1);
            ++index;
        }
    }

  private:
    const std::vector<int>& dynamic_;  // the world's dynamic objects, by their place in it
};

// Bullet's world, but its every-step passes over objects leave out those a pass would not
// change: the bodies moved by code that rest (far from all they could meet, most of the city's
// people and cars) and, in the island passes, every object that is not dynamic. The lists are
// made again whenever an object joins or leaves, or a body starts or stops resting.
class KinematicListWorld : public btDiscreteDynamicsWorld {
  public:
    KinematicListWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                       btConstraintSolver* solver, btCollisionConfiguration* config)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
        void* place = btAlignedAlloc(sizeof(DynamicIslandManager), 16);
        m_islandManager = new (place) DynamicIslandManager(dynamic_);
    }

    void addCollisionObject(btCollisionObject* object, int group, int mask) override {
        btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
        listed_ = false;
    }
    void removeCollisionObject(btCollisionObject* object) override {
        btDiscreteDynamicsWorld::removeCollisionObject(object);
        listed_ = false;
    }
    void addRigidBody(btRigidBody* body) override {
        btDiscreteDynamicsWorld::addRigidBody(body);
        listed_ = false;
    }
    void addRigidBody(btRigidBody* body, int group, int mask) override {
        btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
        listed_ = false;
    }
    void removeRigidBody(btRigidBody* body) override {
        btDiscreteDynamicsWorld::removeRigidBody(body);
        listed_ = false;
    }
    // A body moved by code started or stopped resting.
    void restsChanged() noexcept { listed_ = false; }

    // One fixed step; the per-body passes see only the bodies that are not resting.
    void step(btScalar dt) {
        list();
        all_.copyFromArray(m_nonStaticRigidBodies);
        m_nonStaticRigidBodies.copyFromArray(stirring_);
        stepSimulation(dt, 0, dt);
        m_nonStaticRigidBodies.copyFromArray(all_);
    }

    // Only an active object's bounds change (the world never forces all), and a resting one
    // is never active.
    void updateAabbs() override {
        list();
        for (const int i : bounded_) {
            btCollisionObject* object = m_collisionObjects[i];
            if (object->isActive()) updateSingleAabb(object);
        }
    }

  protected:
    void saveKinematicState(btScalar timeStep) override {
        for (btRigidBody* body : kinematic_)
            if (body->getActivationState() != ISLAND_SLEEPING) body->saveKinematicState(timeStep);
    }

  private:
    static bool resting(const btCollisionObject* object) {
        return object->isStaticOrKinematicObject() &&
               object->getActivationState() == ISLAND_SLEEPING;
    }
    void list() {
        if (listed_) return;
        kinematic_.clear();
        dynamic_.clear();
        bounded_.clear();
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* object = m_collisionObjects[i];
            if (!object->isStaticOrKinematicObject()) dynamic_.push_back(i);
            if (!resting(object)) bounded_.push_back(i);
            if (btRigidBody* body = btRigidBody::upcast(object))
                if (body->isKinematicObject() && !resting(body)) kinematic_.push_back(body);
        }
        stirring_.clear();
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
            if (!resting(m_nonStaticRigidBodies[i])) stirring_.push_back(m_nonStaticRigidBodies[i]);
        listed_ = true;
    }

    std::vector<btRigidBody*> kinematic_;  // the kinematic bodies not resting, in the world's order
    std::vector<int> dynamic_;             // the dynamic objects' places in the world
    std::vector<int> bounded_;             // the places of the objects that do not rest
    btAlignedObjectArray<btRigidBody*> stirring_;  // the non-static bodies that do not rest
    btAlignedObjectArray<btRigidBody*> all_;       // the non-static bodies, during a step
    bool listed_ = false;
};

struct PairKey {
    const Collider* a;
    const Collider* b;
    bool operator==(const PairKey&) const = default;
};
struct PairHash {
    std::size_t operator()(const PairKey& k) const noexcept {
        return std::hash<const void*>()(k.a) * 31 ^ std::hash<const void*>()(k.b);
    }
};
PairKey keyOf(const Collider* a, const Collider* b) {
    return a < b ? PairKey{a, b} : PairKey{b, a};
}

}  // namespace

// One Bullet object and the colliders it stands for: a body's compound shape (child index =
// index into `colliders`) or one loose collider (static solid or trigger).
struct Record {
    PhysicsBody* body = nullptr;  // the body it is or rides on
    std::vector<Collider*> colliders;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionObject> object;
    Vec3 lastPosition{0.0f};
    Quat lastRotation = kIdentityRotation;
    // A loose collider's centre, in its object's frame: the Bullet object sits there, so that a
    // plain shape needs no compound around it (box pairs then take the fast box-box test).
    Vec3 centre{0.0f};
    [[nodiscard]] btTransform looseTransform() const {
        return btTransform(toBt(lastRotation), toBt(lastPosition + lastRotation * centre));
    }
    const SceneObject* followed = nullptr;       // a loose collider's object, kept at hand
    std::uint64_t lastPoseVersion = UINT64_MAX;  // its object's pose when last followed
    bool resting = false;                        // a body moved by code, far from all it could meet
    // A resting body with a speed limit: what it may still close on all it could meet before
    // it must be looked at again, from a look at `watchedAt` (game seconds, less a frame for
    // movers stepped after it), when what it could meet had gone `watchedTravel` metres in all.
    float restRoom = -1.0f;
    float speedLimit = -1.0f;
    double watchedAt = 0.0, watchedTravel = 0.0;
    std::uint64_t watchedMeets = 0;  // what it could meet then; another list is looked at anew
    [[nodiscard]] Collider* colliderAt(int index) const {
        if (colliders.empty()) return nullptr;
        return index >= 0 && index < static_cast<int>(colliders.size()) ? colliders[index]
                                                                        : colliders[0];
    }
};

// Bullet fills a pool of 4096 contact manifolds and as many pair algorithms up front, 4 MB
// touched before the first step. The bus meets a few dozen things at a time; past the pools'
// end Bullet allocates one by one, the same contacts either way.
namespace {
btDefaultCollisionConstructionInfo smallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}
}  // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config{smallPools()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    KinematicListWorld world{&dispatcher, &broadphase, &solver, &config};
    btEmptyShape emptyShape;

    // A list in registration order with a gap where one left: a scene's thousands of colliders
    // leave at once when it unloads, and each going must not move all those after it.
    template <class T>
    struct Registered {
        std::vector<T*> list;
        std::size_t gaps = 0;
        void add(T& item) {
            if (gaps > 64 && gaps > list.size() / 2) close();
            item.link_.slot = list.size();
            list.push_back(&item);
        }
        void remove(T& item) {
            const std::size_t slot = item.link_.slot;
            if (slot < list.size() && list[slot] == &item) {
                list[slot] = nullptr;
                ++gaps;
            }
        }
        void close() {
            std::erase(list, nullptr);
            for (std::size_t i = 0; i < list.size(); ++i) list[i]->link_.slot = i;
            gaps = 0;
        }
    };
    // Registration order, so that every run builds and steps the same world.
    Registered<PhysicsBody> bodies;
    Registered<Collider> colliders;
    std::vector<VehicleController*> vehicles;
    std::vector<PhysicsBody*> dirtyBodies;
    std::vector<Collider*> dirtyColliders;
    std::unordered_map<const PhysicsBody*, std::unique_ptr<Record>> bodyRecords;
    std::unordered_map<const Collider*, std::unique_ptr<Record>> looseRecords;
    std::vector<Record*> looseOrder;
    std::vector<Record*> followOrder;  // the loose ones that may move, in the same order
    // Solids fixed in place (the city's buildings and lamps) share a few static objects, one
    // per square tile of the ground: compounds whose children are their shapes, in registration
    // order, so Bullet's passes over all its objects each step see a few dozen for the whole
    // city, not thousands, and a wheel's ray or the bus meets only the tiles about it.
    struct FixedPlace {
        Record* tile;
        int child;
    };
    std::vector<std::unique_ptr<Record>> fixedTiles;  // in order of first use
    std::unordered_map<const Collider*, FixedPlace> fixedIndex;
    // In registration order, with the entries of those that left (or joined again later)
    // dropped only when the tiles are made again; `fixedAt` holds each one's live entry.
    std::vector<Collider*> fixedColliders;
    std::unordered_map<const Collider*, std::size_t> fixedAt;
    bool fixedChanged = false;
    std::vector<Record*> bodyOrder;
    // Its kinematic and its dynamic ones, in the same order: a step walks each kind alone,
    // without looking at every body of the city to find the few it moves.
    std::vector<Record*> kinematicOrder, dynamicOrder;
    // The kinematic ones that do not rest, in the same order (a step follows only these), and
    // how many times a kinematic body has started or stopped resting, joined or left.
    std::vector<Record*> stirringKinematic;
    std::uint64_t restChanges = 0, stirringListedAt = UINT64_MAX, restsToldAt = UINT64_MAX;
    const std::vector<Record*>& stirring() {
        if (stirringListedAt != restChanges) {
            stirringListedAt = restChanges;
            stirringKinematic.clear();
            for (Record* r : kinematicOrder)
                if (!r->resting) stirringKinematic.push_back(r);
        }
        return stirringKinematic;
    }
    std::unordered_map<const Collider*, PhysicsBody*> compoundOwner;

    // Pairs in contact, with whether Bullet reported a point for them this step.
    std::unordered_map<PairKey, bool, PairHash> touching;
    struct Callback {
        bool trigger;
        SceneObject* to;
        SceneObject* other;
    };
    std::vector<Callback> queue;
    std::uint64_t seenActivity = UINT64_MAX;  // the engine's activity when last scanned
    int restReviewIn = 0;                     // steps to the next review of resting bodies
    std::vector<LazyMover*> lazyMovers;

    void placeLazyObjects() {
        for (LazyMover* mover : lazyMovers) mover->placeObjects();
    }

    void removeFromWorld(Record& r) {
        if (auto* rigid = btRigidBody::upcast(r.object.get()))
            world.removeRigidBody(rigid);
        else if (r.object)
            world.removeCollisionObject(r.object.get());
    }
    void dropLoose(const Collider* c) {
        if (auto fixed = fixedAt.find(c); fixed != fixedAt.end()) {
            fixedAt.erase(fixed);
            fixedChanged = true;
            return;
        }
        auto it = looseRecords.find(c);
        if (it == looseRecords.end()) return;
        removeFromWorld(*it->second);
        std::erase(looseOrder, it->second.get());
        std::erase(followOrder, it->second.get());
        looseRecords.erase(it);
    }
    void dropBody(const PhysicsBody* b) {
        auto it = bodyRecords.find(b);
        if (it == bodyRecords.end()) return;
        removeFromWorld(*it->second);
        for (Collider* c : it->second->colliders) compoundOwner.erase(c);
        std::erase(bodyOrder, it->second.get());
        if (std::erase(kinematicOrder, it->second.get()) > 0) ++restChanges;
        std::erase(dynamicOrder, it->second.get());
        bodyRecords.erase(it);
    }
    // World bounds of one collider's shape; false when it is no longer in the world.
    bool bounds(const Collider* c, btVector3& min, btVector3& max) const {
        const Record* r = nullptr;
        if (auto it = looseRecords.find(c); it != looseRecords.end()) r = it->second.get();
        if (auto it = fixedIndex.find(c); it != fixedIndex.end()) {
            const auto& [tile, child] = it->second;
            tile->compound->getChildShape(child)->getAabb(
                tile->object->getWorldTransform() * tile->compound->getChildTransform(child), min,
                max);
            return true;
        }
        if (auto it = compoundOwner.find(c); it != compoundOwner.end())
            if (auto b = bodyRecords.find(it->second); b != bodyRecords.end()) r = b->second.get();
        if (!r || !r->object) return false;
        const btTransform& pose = r->object->getWorldTransform();
        const auto index =
            std::find(r->colliders.begin(), r->colliders.end(), c) - r->colliders.begin();
        if (r->compound && index < r->compound->getNumChildShapes())
            r->compound->getChildShape(index)->getAabb(pose * r->compound->getChildTransform(index),
                                                       min, max);
        else
            r->object->getCollisionShape()->getAabb(pose, min, max);
        return true;
    }
    void buildBody(PhysicsBody& body);
    void buildLoose(Collider& collider, PhysicsBody* owner);
    void rebuildFixed();
    void reviewRests(double gameTime, double frameDelta);
    // Has each body's object placed before it looks at it.
    void reviewPlacedRests(double gameTime, double frameDelta);
    // Dynamic bodies and triggers as the last review saw them, how far they have gone in all
    // from review to review, and which list that is (a new one when one joins or leaves).
    struct Meet {
        const Record* record;
        btVector3 min, max;
    };
    std::vector<Meet> meets;
    double meetsTravel = 0.0;
    std::uint64_t meetsList = 0;
    void forgetPairs(const Collider* c) {
        std::erase_if(touching, [c](const auto& p) { return p.first.a == c || p.first.b == c; });
    }
};

namespace {

bool live(const Component& c) {
    return c.object().activeInHierarchy() && !c.object().destroying();
}

// The nearest registered, live body on the collider's object or above it.
PhysicsBody* ownerOf(const Collider& collider, PhysicsWorld* world,
                     const std::function<bool(const PhysicsBody&)>& registered) {
    for (SceneObject* o = &collider.object(); o; o = o->parent())
        if (auto* body = o->getComponent<PhysicsBody>(); body && registered(*body) && live(*body))
            return body;
    (void)world;
    return nullptr;
}

btTransform poseOf(const SceneObject& o) {
    return btTransform(toBt(o.rotation()), toBt(o.position()));
}

btTransform centreOfMassPose(const PhysicsBody& body) {
    btTransform t = poseOf(body.object());
    t.setOrigin(t * toBt(body.centreOfMass));
    return t;
}

// The world poses of objects that share a parent (the city's people under one object, its cars
// under another), each parent's worked out once for a run of its children: the same sums as
// asking each object. Good while nothing moves an object.
class SiblingPoses {
  public:
    [[nodiscard]] btTransform centreOfMass(const PhysicsBody& body) {
        const SceneObject& o = body.object();
        btTransform t;
        if (const SceneObject* parent = o.parent()) {
            if (parent != parent_) {
                parent_ = parent;
                parent->worldPose(position_, rotation_);
            }
            t = btTransform(toBt(rotation_ * o.localRotation()),
                            toBt(position_ + rotation_ * o.localPosition()));
        } else {
            t = btTransform(toBt(o.localRotation()), toBt(o.localPosition()));
        }
        t.setOrigin(t * toBt(body.centreOfMass));
        return t;
    }

  private:
    const SceneObject* parent_ = nullptr;
    Vec3 position_{0.0f};
    Quat rotation_ = kIdentityRotation;
};

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine), impl_(std::make_unique<Impl>()), settings_(engine.trace()) {
    impl_->world.setGravity(toBt(gravity_));
    // Static buildings never move by themselves: only objects that moved need new bounds.
    impl_->world.setForceUpdateAllAabbs(false);
    // A moving body's bounds in the broadphase reach half its size further the way it goes:
    // the bus crosses the tree's slack of a few centimetres every step and was refiled and
    // checked against every tile each time; now it is about once a metre or so.
    impl_->broadphase.setVelocityPrediction(0.5f);
    // The tree of what stands still (the city's tiles, resting bodies) is not rebalanced a
    // little every step: the passes, one for each hundred leaves, grew with the city.
    impl_->broadphase.m_fupdates = 0;
}

PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : impl_->colliders.list)
        if (c) c->link_.world = nullptr;
    for (PhysicsBody* b : impl_->bodies.list)
        if (b) b->link_.world = nullptr;
    for (VehicleController* v : impl_->vehicles) v->detachFromWorld();
    impl_->vehicles.clear();
    while (!impl_->looseOrder.empty()) impl_->dropLoose(impl_->looseOrder.back()->colliders[0]);
    for (auto& tile : impl_->fixedTiles) impl_->removeFromWorld(*tile);
    while (!impl_->bodyOrder.empty()) impl_->dropBody(impl_->bodyOrder.back()->body);
}

PhysicsWorld& PhysicsWorld::install(Engine& engine) {
    return engine.emplaceService<PhysicsWorld>(FrameStage::FixedPhysics, engine);
}

PhysicsWorld* PhysicsWorld::of(Engine& engine) {
    return engine.findService<PhysicsWorld>();
}

void PhysicsWorld::step(const Time& time, double realSeconds) {
    (void)realSeconds;
    simulate(time.deltaTime());
}

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() const {
    return impl_->world;
}

bool PhysicsWorld::resting(const PhysicsBody& body) const {
    auto it = impl_->bodyRecords.find(&body);
    return it != impl_->bodyRecords.end() && it->second->resting;
}

void PhysicsWorld::addLazyMover(LazyMover& mover) {
    impl_->lazyMovers.push_back(&mover);
    impl_->restsToldAt = UINT64_MAX;  // it hears of the rests at the next review
}

void PhysicsWorld::removeLazyMover(LazyMover& mover) {
    std::erase(impl_->lazyMovers, &mover);
}

btRigidBody* PhysicsWorld::bulletBody(const PhysicsBody& body) const {
    auto it = impl_->bodyRecords.find(&body);
    return it == impl_->bodyRecords.end() ? nullptr : btRigidBody::upcast(it->second->object.get());
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::add(PhysicsBody& body) {
    body.link_.world = this;
    body.link_.active = false;
    impl_->bodies.add(body);
    impl_->dirtyBodies.push_back(&body);
}

void PhysicsWorld::remove(PhysicsBody& body) {
    Impl& m = *impl_;
    body.link_.world = nullptr;
    m.bodies.remove(body);
    std::erase(m.dirtyBodies, &body);
    if (auto it = m.bodyRecords.find(&body); it != m.bodyRecords.end())
        for (Collider* c : it->second->colliders) m.dirtyColliders.push_back(c);
    m.dropBody(&body);
    for (Record* r : m.looseOrder)
        if (r->body == &body) m.dirtyColliders.push_back(r->colliders[0]);
}

void PhysicsWorld::add(Collider& collider) {
    collider.link_.world = this;
    collider.link_.active = false;
    impl_->colliders.add(collider);
    impl_->dirtyColliders.push_back(&collider);
}

void PhysicsWorld::remove(Collider& collider) {
    Impl& m = *impl_;
    collider.link_.world = nullptr;
    m.colliders.remove(collider);
    std::erase(m.dirtyColliders, &collider);
    m.dropLoose(&collider);
    if (auto it = m.compoundOwner.find(&collider); it != m.compoundOwner.end()) {
        m.dirtyBodies.push_back(it->second);
        m.compoundOwner.erase(it);
    }
    m.forgetPairs(&collider);
}

void PhysicsWorld::add(VehicleController& vehicle) {
    impl_->vehicles.push_back(&vehicle);
}

void PhysicsWorld::remove(VehicleController& vehicle) {
    std::erase(impl_->vehicles, &vehicle);
}

// ---------------------------------------------------------------- building Bullet objects

void PhysicsWorld::Impl::buildBody(PhysicsBody& body) {
    Impl& m = *this;
    auto record = std::make_unique<Record>();
    record->body = &body;
    record->compound = std::make_unique<btCompoundShape>();
    const btTransform com = centreOfMassPose(body);
    const btTransform toLocal = com.inverse();
    // The body's colliders: its object's and its children's, down to the next live body.
    std::function<void(SceneObject&)> collect = [&](SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        if (&o != &body.object())
            if (auto* other = o.getComponent<PhysicsBody>(); other && other->link_.world) return;
        for (const auto& c : o.components()) {
            auto* collider = dynamic_cast<Collider*>(c.get());
            if (!collider || !collider->link_.world || collider->isTrigger) continue;
            auto shape = makeShape(*collider);
            btTransform local = poseOf(o);
            local.setOrigin(local * toBt(collider->centre));
            record->compound->addChildShape(toLocal * local, shape.get());
            record->shapes.push_back(std::move(shape));
            record->colliders.push_back(collider);
            m.compoundOwner[collider] = &body;
        }
        for (const auto& child : o.children()) collect(*child);
    };
    collect(body.object());

    const bool dynamic = body.type == BodyType::Dynamic;
    const btScalar mass = dynamic ? std::max(body.mass, 0.001f) : 0.0f;
    btCollisionShape* shape = record->colliders.empty()
                                  ? static_cast<btCollisionShape*>(&m.emptyShape)
                                  : record->compound.get();
    btVector3 inertia(0, 0, 0);
    if (dynamic) {
        if (record->colliders.empty())
            inertia = btVector3(1, 1, 1) * mass * 0.1f;
        else
            record->compound->calculateLocalInertia(mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = com;
    info.m_friction = body.friction;
    info.m_linearDamping = 0;
    info.m_angularDamping = 0;
    auto rigid = std::make_unique<btRigidBody>(info);
    rigid->setUserPointer(record.get());
    if (body.type == BodyType::Kinematic) {
        rigid->setCollisionFlags(rigid->getCollisionFlags() |
                                 btCollisionObject::CF_KINEMATIC_OBJECT);
        rigid->setActivationState(DISABLE_DEACTIVATION);
    }
    const int group = body.type == BodyType::Static      ? kStatic
                      : body.type == BodyType::Kinematic ? kKinematic
                                                         : kBody;
    const int mask = body.type == BodyType::Static      ? kStaticMask
                     : body.type == BodyType::Kinematic ? kKinematicMask
                                                        : kBodyMask;
    m.world.addRigidBody(rigid.get(), group, mask);
    if (dynamic) {
        if (!body.useGravity) {
            rigid->setFlags(rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rigid->setGravity(btVector3(0, 0, 0));
        }
        rigid->setLinearVelocity(toBt(body.linearVelocity_));
        rigid->setAngularVelocity(toBt(body.angularVelocity_));
        if (body.sleepRequested_) rigid->setActivationState(ISLAND_SLEEPING);
    }
    record->object = std::move(rigid);
    m.bodyOrder.push_back(record.get());
    if (body.type == BodyType::Kinematic) {
        m.kinematicOrder.push_back(record.get());
        ++m.restChanges;
    }
    if (body.type == BodyType::Dynamic) m.dynamicOrder.push_back(record.get());
    m.bodyRecords[&body] = std::move(record);
}

void PhysicsWorld::Impl::buildLoose(Collider& collider, PhysicsBody* owner) {
    Impl& m = *this;
    if (collider.fixedInPlace && !collider.isTrigger && !owner) {
        m.fixedAt[&collider] = m.fixedColliders.size();
        m.fixedColliders.push_back(&collider);
        m.fixedChanged = true;
        return;
    }
    auto record = std::make_unique<Record>();
    record->body = owner;
    record->colliders.push_back(&collider);
    record->followed = &collider.object();
    auto shape = makeShape(collider);
    btCollisionShape* used = shape.get();
    record->centre = collider.centre * collider.object().localScale();
    record->shapes.push_back(std::move(shape));
    record->lastPosition = collider.object().position();
    record->lastRotation = collider.object().rotation();
    const btTransform pose = record->looseTransform();
    if (collider.isTrigger) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(used);
        object->setWorldTransform(pose);
        object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
        object->setActivationState(DISABLE_DEACTIVATION);
        object->setUserPointer(record.get());
        if (owner)
            if (auto it = m.bodyRecords.find(owner); it != m.bodyRecords.end()) {
                object->setIgnoreCollisionCheck(it->second->object.get(), true);
                it->second->object->setIgnoreCollisionCheck(object.get(), true);
            }
        m.world.addCollisionObject(object.get(), owner ? kBodyTrigger : kTrigger, kTriggerMask);
        record->object = std::move(object);
    } else {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, used);
        info.m_startWorldTransform = pose;
        auto rigid = std::make_unique<btRigidBody>(info);
        rigid->setUserPointer(record.get());
        m.world.addRigidBody(rigid.get(), kStatic, kStaticMask);
        record->object = std::move(rigid);
    }
    m.looseOrder.push_back(record.get());
    m.followOrder.push_back(record.get());
    m.looseRecords[&collider] = std::move(record);
}

void PhysicsWorld::Impl::rebuildFixed() {
    constexpr float kTile = 128.0f;  // metres: a few blocks of the city
    fixedChanged = false;
    for (auto& tile : fixedTiles) removeFromWorld(*tile);
    fixedTiles.clear();
    fixedIndex.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < fixedColliders.size(); ++i) {
        Collider* collider = fixedColliders[i];
        const auto live = fixedAt.find(collider);
        if (live == fixedAt.end() || live->second != i) continue;  // gone, or joined again later
        live->second = kept;
        fixedColliders[kept++] = collider;
    }
    fixedColliders.resize(kept);
    std::unordered_map<std::int64_t, Record*> tileAt;
    for (Collider* collider : fixedColliders) {
        const SceneObject& o = collider->object();
        const Vec3 at = o.position();
        const std::int64_t key = (static_cast<std::int64_t>(std::floor(at.x / kTile)) << 32) ^
                                 (static_cast<std::int64_t>(std::floor(at.z / kTile)) & 0xffffffff);
        Record*& tile = tileAt[key];
        if (!tile) {
            fixedTiles.push_back(std::make_unique<Record>());
            tile = fixedTiles.back().get();
            tile->compound = std::make_unique<btCompoundShape>();
        }
        auto shape = makeShape(*collider);
        // At the world's origin, unturned, each child's place is the one its own object had.
        const Vec3 centre = collider->centre * o.localScale();
        const btTransform pose(toBt(o.rotation()), toBt(at + o.rotation() * centre));
        fixedIndex[collider] = {tile, tile->compound->getNumChildShapes()};
        tile->compound->addChildShape(pose, shape.get());
        tile->shapes.push_back(std::move(shape));
        tile->colliders.push_back(collider);
    }
    for (auto& tile : fixedTiles) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, tile->compound.get());
        info.m_startWorldTransform = btTransform::getIdentity();
        auto rigid = std::make_unique<btRigidBody>(info);
        rigid->setUserPointer(tile.get());
        world.addRigidBody(rigid.get(), kStatic, kStaticMask);
        tile->object = std::move(rigid);
    }
}

void PhysicsWorld::prepare() {
    Impl& m = *impl_;
    // Objects switched on or off since the last step join or leave the world; on most steps no
    // object was, and there is nothing to look for.
    if (const std::uint64_t activity = engine_.activityVersion(); activity != m.seenActivity) {
        m.seenActivity = activity;
        for (PhysicsBody* b : m.bodies.list)
            if (b && live(*b) != b->link_.active) m.dirtyBodies.push_back(b);
        for (Collider* c : m.colliders.list)
            if (c && live(*c) != c->link_.active) m.dirtyColliders.push_back(c);
    }
    if (m.dirtyBodies.empty() && m.dirtyColliders.empty()) return;
    m.restReviewIn = 0;
    m.placeLazyObjects();  // bodies are built where their objects are

    auto registered = [](const PhysicsBody& b) { return b.link_.world != nullptr; };
    // In the order first met; a scene's load makes thousands dirty at once.
    std::vector<PhysicsBody*> rebuild;
    std::unordered_set<const PhysicsBody*> rebuilt;
    auto mark = [&](PhysicsBody* b) {
        if (b && rebuilt.insert(b).second) rebuild.push_back(b);
    };
    for (PhysicsBody* b : m.dirtyBodies) mark(b);
    std::vector<Collider*> loose;
    std::unordered_set<const Collider*> loosened;
    for (Collider* c : m.dirtyColliders) {
        if (!loosened.insert(c).second) continue;
        loose.push_back(c);
        if (auto it = m.compoundOwner.find(c); it != m.compoundOwner.end()) mark(it->second);
        if (!c->isTrigger && live(*c)) mark(ownerOf(*c, this, registered));
    }
    m.dirtyBodies.clear();
    m.dirtyColliders.clear();

    for (PhysicsBody* b : rebuild) {
        m.dropBody(b);
        b->link_.active = live(*b);
        if (b->link_.active) m.buildBody(*b);
    }
    // Triggers riding on a rebuilt body must ignore its new Bullet object.
    for (Record* r : std::vector<Record*>(m.looseOrder))
        if (r->body && rebuilt.count(r->body) && loosened.insert(r->colliders[0]).second)
            loose.push_back(r->colliders[0]);
    for (Collider* c : loose) {
        m.dropLoose(c);
        c->link_.active = live(*c);
        if (!c->link_.active || m.compoundOwner.count(c)) continue;
        PhysicsBody* owner = ownerOf(*c, this, registered);
        if (!c->isTrigger && owner) continue;  // the owner's compound holds it
        m.buildLoose(*c, owner);
    }
    if (m.fixedChanged) m.rebuildFixed();
}

void PhysicsWorld::Impl::reviewRests(double gameTime, double frameDelta) {
    reviewPlacedRests(gameTime, frameDelta);
    // The movers hear of rests only when one changed, or a body came or went, since they last did.
    if (restsToldAt == restChanges) return;
    restsToldAt = restChanges;
    for (LazyMover* mover : lazyMovers) mover->restsReviewed();
}

namespace {

// How far apart two boxes are on the axis they are furthest apart on; below 0 they overlap.
btScalar gapBetween(const btVector3& aMin, const btVector3& aMax, const btVector3& bMin,
                    const btVector3& bMax) {
    return std::max({bMin.x() - aMax.x(), aMin.x() - bMax.x(), bMin.y() - aMax.y(),
                     aMin.y() - bMax.y(), bMin.z() - aMax.z(), aMin.z() - bMax.z()});
}

// How far a box's corners have gone along the axis they went furthest on.
btScalar shiftBetween(const btVector3& aMin, const btVector3& aMax, const btVector3& bMin,
                      const btVector3& bMax) {
    const btVector3 low = (aMin - bMin).absolute(), high = (aMax - bMax).absolute();
    return std::max({low.x(), low.y(), low.z(), high.x(), high.y(), high.z()});
}

// Half the side of a cube about its object's origin that holds the body's bounds in any pose.
btScalar reachOfShape(const btCollisionShape& shape, const Vec3& centreOfMass) {
    btVector3 min, max;
    shape.getAabb(btTransform::getIdentity(), min, max);
    const btVector3 centre = (min + max) * 0.5f, half = (max - min) * 0.5f;
    return centre.length() + half.length() + glm::length(centreOfMass) + 0.01f;
}

}  // namespace

void PhysicsWorld::Impl::reviewPlacedRests(double gameTime, double frameDelta) {
    // What a body moved by code can meet: dynamic bodies and triggers.
    std::vector<Meet> now;
    now.reserve(meets.size());
    for (const Record* r : dynamicOrder)
        if (const btBroadphaseProxy* proxy = r->object->getBroadphaseHandle())
            now.push_back({r, proxy->m_aabbMin, proxy->m_aabbMax});
    for (const Record* r : looseOrder)
        if (r->colliders[0]->isTrigger)
            if (const btBroadphaseProxy* proxy = r->object->getBroadphaseHandle())
                now.push_back({r, proxy->m_aabbMin, proxy->m_aabbMax});
    const bool sameList =
        now.size() == meets.size() &&
        std::equal(now.begin(), now.end(), meets.begin(),
                   [](const Meet& a, const Meet& b) { return a.record == b.record; });
    if (!sameList) {
        ++meetsList;
    } else {
        btScalar travel = 0;
        for (std::size_t i = 0; i < now.size(); ++i)
            travel =
                std::max(travel, shiftBetween(now[i].min, now[i].max, meets[i].min, meets[i].max));
        meetsTravel += travel;
    }
    meets.swap(now);
    const btVector3 reach(kWakeReach, kWakeReach, kWakeReach);
    auto nearAny = [&](const btVector3& min, const btVector3& max) {
        return std::any_of(meets.begin(), meets.end(), [&](const Meet& b) {
            return TestAabbAgainstAabb2(min - reach, max + reach, b.min, b.max);
        });
    };
    SiblingPoses poses;
    for (Record* r : kinematicOrder) {
        // Far from all it could meet when last looked at, and not yet able to have come near.
        if (r->resting && r->restRoom > 0.0f && r->watchedMeets == meetsList &&
            r->speedLimit * (gameTime - r->watchedAt) + (meetsTravel - r->watchedTravel) <
                r->restRoom)
            continue;
        auto* rigid = btRigidBody::upcast(r->object.get());
        const btBroadphaseProxy* proxy = rigid->getBroadphaseHandle();
        if (!proxy) continue;
        for (LazyMover* mover : lazyMovers) mover->placeObjectOf(*r->body);
        const btTransform pose = poses.centreOfMass(*r->body);
        btVector3 min, max;
        rigid->getCollisionShape()->getAabb(pose, min, max);
        const bool rest = !nearAny(min, max) && !nearAny(proxy->m_aabbMin, proxy->m_aabbMax);
        r->restRoom = -1.0f;
        if (rest && (r->speedLimit = r->body->speedLimit) >= 0.0f) {
            // The room to the nearest, from a cube about its origin that holds it however it
            // turns, and from where Bullet has it (which stays while it rests).
            const btVector3 origin = pose(toBt(-r->body->centreOfMass));
            const btScalar half = reachOfShape(*rigid->getCollisionShape(), r->body->centreOfMass);
            const btVector3 cube(half, half, half);
            btScalar room = BT_LARGE_FLOAT;
            for (const Meet& b : meets)
                room = std::min(
                    {room, gapBetween(origin - cube - reach, origin + cube + reach, b.min, b.max),
                     gapBetween(proxy->m_aabbMin - reach, proxy->m_aabbMax + reach, b.min, b.max)});
            r->restRoom = static_cast<float>(room) - 0.01f;
            // Movers stepped after the physics in a frame are placed as of the frame before.
            r->watchedAt = gameTime - frameDelta;
            r->watchedTravel = meetsTravel;
            r->watchedMeets = meetsList;
        }
        if (rest == r->resting) continue;
        r->resting = rest;
        ++restChanges;
        world.restsChanged();
        if (rest) {
            rigid->forceActivationState(ISLAND_SLEEPING);
        } else {
            // Woken where it is now, without a jump that would read as a speed.
            rigid->forceActivationState(DISABLE_DEACTIVATION);
            rigid->setWorldTransform(pose);
            rigid->setInterpolationWorldTransform(pose);
            world.updateSingleAabb(rigid);
        }
    }
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::simulate(double frameDelta) {
    accumulator_ += frameDelta;
    int steps = static_cast<int>((accumulator_ + 1e-6) / kStep);
    accumulator_ = std::max(0.0, accumulator_ - steps * kStep);
    if (steps > kMaxStepsPerFrame) {
        steps = kMaxStepsPerFrame;
        accumulator_ = 0;
    }
    for (int i = 0; i < steps; ++i) runStep();
    deliver();
}

void PhysicsWorld::step() {
    runStep();
    deliver();
}

void PhysicsWorld::runStep() {
    Impl& m = *impl_;
    prepare();
    if (--m.restReviewIn <= 0) {
        m.reviewRests(engine_.time().gameTime(), engine_.time().deltaTime());
        m.restReviewIn = kRestReviewSteps;
    }
    const float dt = static_cast<float>(kStep);
    // Loose colliders and kinematic bodies follow their objects (walking passengers, doors).
    // Siblings follow each other in registration order: one walk up the chain serves them all.
    const SceneObject* lastParent = nullptr;
    std::uint64_t lastParentVersion = 0;
    for (Record* r : m.followOrder) {
        const SceneObject& o = *r->followed;
        if (o.parent() != lastParent) {
            lastParent = o.parent();
            lastParentVersion = lastParent ? lastParent->worldPoseVersion() : 0;
        }
        // Most loose colliders are the city's, which never move: skip them without computing.
        const std::uint64_t version = o.localPoseVersion() + lastParentVersion;
        if (version == r->lastPoseVersion) continue;
        r->lastPoseVersion = version;
        const Vec3 p = o.position();
        const Quat q = o.rotation();
        if (p == r->lastPosition && q == r->lastRotation) continue;
        r->lastPosition = p;
        r->lastRotation = q;
        r->object->setWorldTransform(r->looseTransform());
        m.world.updateSingleAabb(r->object.get());
    }
    SiblingPoses poses;
    for (Record* r : m.stirring()) r->object->setWorldTransform(poses.centreOfMass(*r->body));
    for (Record* r : m.dynamicOrder) {
        PhysicsBody& b = *r->body;
        auto* rigid = btRigidBody::upcast(r->object.get());
        if (!rigid->isActive()) continue;
        // Drag as a per-second coefficient: v *= 1 / (1 + step * drag), every step.
        rigid->setLinearVelocity(rigid->getLinearVelocity() / (1.0f + dt * b.drag));
        rigid->setAngularVelocity(rigid->getAngularVelocity() / (1.0f + dt * b.angularDrag));
    }
    for (VehicleController* v : std::vector<VehicleController*>(m.vehicles)) v->fixedStep(dt);

    m.world.step(dt);
    ++steps_;

    for (Record* r : m.dynamicOrder) {
        PhysicsBody& b = *r->body;
        auto* rigid = btRigidBody::upcast(r->object.get());
        const btTransform& t = rigid->getWorldTransform();
        const Quat q = toQuat(t.getRotation());
        b.object().setWorldPose(toVec(t.getOrigin()) - q * b.centreOfMass, q);
        b.linearVelocity_ = toVec(rigid->getLinearVelocity());
        b.angularVelocity_ = toVec(rigid->getAngularVelocity());
    }
    collectContacts();
}

void PhysicsWorld::collectContacts() {
    Impl& m = *impl_;
    struct Start {
        Collider* a;
        Collider* b;
    };
    std::vector<Start> starts;
    for (auto& [key, seen] : m.touching) seen = false;
    const int manifolds = m.dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* manifold = m.dispatcher.getManifoldByIndexInternal(i);
        const auto* r0 = static_cast<const Record*>(manifold->getBody0()->getUserPointer());
        const auto* r1 = static_cast<const Record*>(manifold->getBody1()->getUserPointer());
        if (!r0 || !r1 || (r0->body && r0->body == r1->body)) continue;
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            Collider* a = r0->colliderAt(point.m_index0);
            Collider* b = r1->colliderAt(point.m_index1);
            if (!a || !b) continue;
            const PairKey key = keyOf(a, b);
            if (auto it = m.touching.find(key); it != m.touching.end()) {
                it->second = true;
            } else if (point.getDistance() < kTouching) {
                m.touching.emplace(key, true);
                starts.push_back({a, b});
            }
        }
    }
    std::erase_if(m.touching, [&m](const auto& p) {
        if (p.second) return false;
        btVector3 minA, maxA, minB, maxB;
        if (!m.bounds(p.first.a, minA, maxA) || !m.bounds(p.first.b, minB, maxB)) return true;
        const btVector3 gap(kSeparation, kSeparation, kSeparation);
        return !TestAabbAgainstAabb2(minA - gap, maxA + gap, minB, maxB);
    });

    auto bodyObject = [&](Collider* c) -> SceneObject* {
        auto it = m.compoundOwner.find(c);
        return it == m.compoundOwner.end() ? &c->object() : &it->second->object();
    };
    for (const Start& s : starts) {
        if (s.a->isTrigger || s.b->isTrigger) {
            m.queue.push_back({true, &s.a->object(), &s.b->object()});
            m.queue.push_back({true, &s.b->object(), &s.a->object()});
            continue;
        }
        for (auto [self, other] : {std::pair{s.a, s.b}, std::pair{s.b, s.a}}) {
            SceneObject* owner = bodyObject(self);
            m.queue.push_back({false, owner, &other->object()});
            if (owner != &self->object())
                m.queue.push_back({false, &self->object(), &other->object()});
        }
    }
}

void PhysicsWorld::deliver() {
    Impl& m = *impl_;
    std::vector<Impl::Callback> queue;
    queue.swap(m.queue);
    for (const Impl::Callback& c : queue) {
        // An object destroyed by an earlier callback of this frame hears nothing more.
        if (c.to->destroying() || c.other->destroying() || !c.to->activeInHierarchy()) continue;
        std::vector<Component*> listeners;
        for (const auto& component : c.to->components()) listeners.push_back(component.get());
        for (Component* listener : listeners) {
            if (c.to->destroying() || c.other->destroying()) break;
            if (c.trigger)
                listener->onTrigger(*c.other);
            else
                listener->onCollision(*c.other);
        }
    }
}

// ---------------------------------------------------------------- placing and velocities

void PhysicsWorld::placed(PhysicsBody& body) {
    auto* rigid = bulletBody(body);
    if (!rigid) return;
    const btTransform t = centreOfMassPose(body);
    rigid->setWorldTransform(t);
    rigid->setInterpolationWorldTransform(t);
    rigid->clearForces();
    impl_->world.updateSingleAabb(rigid);
    impl_->restReviewIn = 0;
    impl_->bodyRecords.at(&body)->restRoom = -1.0f;  // a jump: it is looked at anew
}

void PhysicsWorld::placed(Collider& collider) {
    if (auto fixed = impl_->fixedIndex.find(&collider); fixed != impl_->fixedIndex.end()) {
        // Moved from code after all: its child in the shared object moves with it.
        const SceneObject& o = collider.object();
        const Vec3 centre = collider.centre * o.localScale();
        const btTransform pose(toBt(o.rotation()), toBt(o.position() + o.rotation() * centre));
        const auto& [tile, child] = fixed->second;
        tile->compound->updateChildTransform(child, pose);
        impl_->world.updateSingleAabb(tile->object.get());
        return;
    }
    auto it = impl_->looseRecords.find(&collider);
    if (it == impl_->looseRecords.end()) return;
    Record& r = *it->second;
    r.lastPosition = collider.object().position();
    r.lastRotation = collider.object().rotation();
    r.object->setWorldTransform(r.looseTransform());
    impl_->world.updateSingleAabb(r.object.get());
    if (collider.isTrigger) impl_->restReviewIn = 0;
}

void PhysicsWorld::velocityChanged(PhysicsBody& body) {
    auto* rigid = bulletBody(body);
    if (!rigid || body.type != BodyType::Dynamic) return;
    rigid->setLinearVelocity(toBt(body.linearVelocity_));
    rigid->setAngularVelocity(toBt(body.angularVelocity_));
    impl_->restReviewIn = 0;
    if (body.linearVelocity_ != Vec3(0.0f) || body.angularVelocity_ != Vec3(0.0f)) {
        body.sleepRequested_ = false;
        rigid->activate(true);
    }
}

void PhysicsWorld::sleepChanged(PhysicsBody& body) {
    auto* rigid = bulletBody(body);
    if (!rigid || body.type != BodyType::Dynamic) return;
    if (body.sleepRequested_) {
        rigid->forceActivationState(ISLAND_SLEEPING);
    } else {
        rigid->forceActivationState(ACTIVE_TAG);
        rigid->activate(true);
    }
}

bool PhysicsWorld::sleeping(const PhysicsBody& body) const {
    auto* rigid = bulletBody(body);
    return rigid ? !rigid->isActive() : body.sleepRequested_;
}

}  // namespace owl
