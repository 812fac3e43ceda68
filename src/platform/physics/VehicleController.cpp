/*
 * Drives a bus on Bullet's raycast vehicle. Each fixed step reads the driving input, picks
 * direction and gear, turns the pedals into engine forces and brake impulses, eases the steering
 * towards its target and sets the sounds; Bullet's vehicle action then casts the wheel rays and
 * applies the forces. The Bullet parts are built on the first step at which the chassis body
 * exists, built again if that body is replaced, and must be released while the Bullet world still
 * stands. The speed measured in a step is kept for the collision callback, which judges a crash by
 * it.
 */
#include "physics/VehicleController.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "core/Trace.h"
#include "physics/BoxCollider.h"
#include "physics/DrivingInput.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsConvert.h"
#include "physics/PhysicsWorld.h"
#include "physics/PointRayCast.h"

namespace owl {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kStandstill = 0.4f;    // m/s
constexpr float kReverseAfter = 0.3f;  // seconds of brake at a standstill
constexpr float kHardContact = 3.0f;   // m/s before the contact: a crash

// Wheel rays that see only solid things: not the bus itself, not triggers (a finish line or a
// checkpoint must not lift a wheel off the road).
struct SolidRayCallback : btCollisionWorld::ClosestRayResultCallback {
    SolidRayCallback(const btVector3& from, const btVector3& to, const btCollisionObject* self)
        : ClosestRayResultCallback(from, to), self(self) {}
    // The base class's own filter on collision groups still applies after these two tests.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != self && object->hasContactResponse() &&
               ClosestRayResultCallback::needsCollision(proxy);
    }
    const btCollisionObject* self;
};

// The four wheels cast their rays in one place at one moment of a step, while the broadphase
// stands still: it is searched once per step for what lies about the first ray, and each ray
// then meets those of them it passes through, in the broadphase's own order and by its own
// test, so every hit is the one the world's ray test finds, to the bit.
class SolidRaycaster : public btVehicleRaycaster {
  public:
    SolidRaycaster(btDynamicsWorld& world, const btCollisionObject& chassis)
        : world_(world),
          chassis_(chassis),
          broadphase_(dynamic_cast<btDbvtBroadphase*>(world.getBroadphase())) {}

    // A new step: what the broadphase holds may have moved since the last rays.
    void newStep() noexcept { gathered_ = false; }

    // Null tells Bullet's vehicle that the wheel touches nothing. The fallback can reuse the
    // callback because castAmongGathered returns false only before it has cast anything.
    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        SolidRayCallback callback(from, to, &chassis_);
        if (!castAmongGathered(from, to, callback)) world_.rayTest(from, to, callback);
        if (!callback.hasHit()) return nullptr;
        result.m_hitPointInWorld = callback.m_hitPointWorld;
        result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
        result.m_distFraction = callback.m_closestHitFraction;
        return const_cast<btCollisionObject*>(callback.m_collisionObject);
    }

  private:
    // Metres about the first ray that the search covers: the whole bus and then some.
    static constexpr btScalar kAround = 12.0f;

    struct Gather : btDbvt::ICollide {
        using btDbvt::ICollide::Process;
        explicit Gather(std::vector<const btDbvtNode*>& leaves) : leaves(leaves) {}
        void Process(const btDbvtNode* leaf) override { leaves.push_back(leaf); }
        std::vector<const btDbvtNode*>& leaves;
    };

    // Keeps pointers to the broadphase's own leaves, so the list must not be used once the
    // broadphase changes; newStep marks it stale.
    void gather(const btVector3& low, const btVector3& high) {
        leaves_.clear();
        gatheredLow_ = low;
        gatheredHigh_ = high;
        const btDbvtVolume box = btDbvtVolume::FromMM(low, high);
        Gather gather(leaves_);
        // The dynamic set, then the fixed one, each walked as its ray test walks it.
        for (btDbvt& set : broadphase_->m_sets) set.collideTV(set.m_root, box, gather);
        gathered_ = true;
    }

    // False when the ray is not wholly inside this step's search (then the world casts it).
    bool castAmongGathered(const btVector3& from, const btVector3& to, SolidRayCallback& callback) {
        if (!broadphase_) return false;
        btVector3 rayLow = from, rayHigh = from;
        rayLow.setMin(to);
        rayHigh.setMax(to);
        const btVector3 around(kAround, kAround, kAround);
        // The first ray of a step sets the box for the rest: a ray from (0, 1, 0) to (0, 0, 0)
        // searches x and z from -12 to 12 and y from -12 to 13.
        if (!gathered_) gather(rayLow - around, rayHigh + around);
        for (int i = 0; i < 3; ++i)
            if (!(rayLow[i] >= gatheredLow_[i] && rayHigh[i] <= gatheredHigh_[i])) return false;

        // The ray as the world's ray test sets it up for its broadphase.
        btVector3 direction = to - from;
        direction.normalize();
        btVector3 inverse;
        unsigned int signs[3];
        for (int i = 0; i < 3; ++i) {
            inverse[i] = direction[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT)
                                                       : btScalar(1.0) / direction[i];
            signs[i] = inverse[i] < 0.0;
        }
        // The direction has unit length, so this is the ray's length, the farthest distance at
        // which a leaf's box may be entered.
        const btScalar lambdaMax = direction.dot(to - from);
        btTransform fromPose = btTransform::getIdentity(), toPose = btTransform::getIdentity();
        fromPose.setOrigin(from);
        toPose.setOrigin(to);
        const btVector3 none(0, 0, 0);
        for (const btDbvtNode* leaf : leaves_) {
            // The broadphase's ray test on a leaf: a leaf inside its parents passes theirs too.
            btVector3 bounds[2] = {leaf->volume.Mins() - none, leaf->volume.Maxs() - none};
            btScalar tmin = 1.f;
            if (!btRayAabb2(from, inverse, signs, bounds, tmin, 0.f, lambdaMax)) continue;
            if (callback.m_closestHitFraction == btScalar(0.f)) break;  // nothing comes closer
            auto* object = static_cast<btCollisionObject*>(
                static_cast<btBroadphaseProxy*>(leaf->data)->m_clientObject);
            if (!callback.needsCollision(object->getBroadphaseHandle())) continue;
            // Each hit lowers the callback's closest fraction, so later objects count only if they
            // are nearer.
            castPointRay(fromPose, toPose, object, object->getCollisionShape(),
                         object->getWorldTransform(), callback);
        }
        return true;
    }

    btDynamicsWorld& world_;
    const btCollisionObject& chassis_;
    btDbvtBroadphase* broadphase_;  // null for another kind: every ray goes to the world
    std::vector<const btDbvtNode*> leaves_;
    btVector3 gatheredLow_{0, 0, 0}, gatheredHigh_{0, 0, 0};
    bool gathered_ = false;
};

// A sleeping bus (parked by the win cinematic) takes no suspension impulses: they would pile
// up in its velocity and throw it when it wakes.
class BusVehicle : public btRaycastVehicle {
  public:
    using btRaycastVehicle::btRaycastVehicle;
    void updateAction(btCollisionWorld* world, btScalar step) override {
        if (getRigidBody()->isActive()) btRaycastVehicle::updateAction(world, step);
    }
};

// Acts only on a change, so it can be called every step without restarting a sound that already
// plays.
void keepPlaying(AudioSource* source, bool on) {
    if (!source) return;
    if (on && !source->isPlaying()) {
        source->setLoop(true);
        source->play();
    } else if (!on && source->isPlaying()) {
        source->stop();
    }
}

// std::clamp needs its low bound not above its high one, so the high bound wins if they cross:
// with low 0.6 and high 0.4 the volume becomes 0.4.
void bound(AudioSource* source, float low, float high) {
    if (!source) return;
    const float v = source->volume();
    const float bounded = std::clamp(v, std::min(low, high), high);
    if (std::abs(bounded - v) > 1e-6f) source->setVolume(bounded);
}

}  // namespace

// The vehicle keeps pointers to the chassis and the raycaster, so the raycaster is declared before
// it: it is built first and destroyed last.
struct VehicleController::Wheels {
    Wheels(btDiscreteDynamicsWorld& world, btRigidBody& chassis,
           const btRaycastVehicle::btVehicleTuning& tuning)
        : world(world),
          chassis(&chassis),
          raycaster(world, chassis),
          vehicle(tuning, &chassis, &raycaster) {}
    btDiscreteDynamicsWorld& world;
    btRigidBody* chassis;
    SolidRaycaster raycaster;
    BusVehicle vehicle;
};

// After onDestroyed or detachFromWorld the link is already null, so the world is not asked to
// remove the vehicle twice.
VehicleController::~VehicleController() {
    release();
    if (link_.world) link_.world->remove(*this);
}

// Builds the bus from its definition: the body with its mass on the root, the solid shell and the
// door's trigger as children, and one child for each sound. The wheels are not made here, since
// they need the Bullet chassis.
VehicleController& VehicleController::assemble(SceneObject& bus, const VehicleDefinition& d,
                                               const VehicleTags& tags) {
    auto& body = bus.addComponent<PhysicsBody>();
    body.mass = d.mass;
    body.angularDrag = d.angularDrag;
    body.centreOfMass = Vec3(0.0f, d.centreOfMassHeight, 0.0f);
    body.friction = 0.5f;

    SceneObject& shell = bus.addChild("Body");
    shell.setTag(tags.body);
    shell.setLocalPosition(Vec3(0.0f, d.groundClearance + d.size.y * 0.5f, 0.0f));
    shell.addComponent<BoxCollider>(d.size);

    // On the kerb beside the front door, where people step in and out; its trigger stands
    // above it and reaches out past the side so walking passengers meet it.
    SceneObject& door = bus.addChild("Door");
    door.setTag(tags.door);
    door.setLocalPosition(Vec3(d.size.x * 0.5f + 0.3f, 0.0f, d.size.z * 0.5f - 1.4f));
    // The box spans 0.2 to 2.4 above the door's origin, and sideways from 0.3 inside the bus's
    // side to 0.9 beyond it.
    door.addComponent<BoxCollider>(Vec3(1.2f, 2.2f, 1.2f), true).centre = Vec3(0.0f, 1.3f, 0.0f);

    auto sound = [&](const char* name, SoundClip clip, bool loop) {
        return &bus.addChild(name).addComponent<AudioSource>(clip, loop);
    };
    auto& vehicle = bus.addComponent<VehicleController>(d);
    vehicle.highRevsEngineOffSound = sound("highRevsEngineOffSound", SoundClip::EngineDrone, true);
    vehicle.highRevsEngineSound = sound("highRevsEngineSound", SoundClip::EngineDrone, true);
    vehicle.idleEngineSound = sound("idleEngineSound", SoundClip::EngineDrone, true);
    vehicle.reversingSound = sound("reversingSound", SoundClip::ReversingBeep, true);
    vehicle.brakeSound = sound("brakeSound", SoundClip::BrakeHiss, true);
    vehicle.crashSound = sound("crashSound", SoundClip::Crash, false);
    vehicle.gearShiftSound = sound("gearShiftSound", SoundClip::GearShift, false);
    return vehicle;
}

// In a run without physics the link stays null and fixedStep returns at once. The first check
// keeps a second load from registering the vehicle again.
void VehicleController::onLoad() {
    if (link_.world) return;
    if (PhysicsWorld* world = PhysicsWorld::of(engine())) {
        link_.world = world;
        world->add(*this);
    }
}

void VehicleController::onDestroyed() {
    release();
    if (link_.world) link_.world->remove(*this);
    link_.world = nullptr;
}

// Unlike onDestroyed, does not call the world's remove: it only drops the Bullet parts and forgets
// the world.
void VehicleController::detachFromWorld() {
    release();
    link_.world = nullptr;
}

void VehicleController::release() {
    if (!wheels_) return;
    // The Bullet world holds a plain pointer to the action and would call into freed memory if the
    // vehicle were deleted first.
    wheels_->world.removeAction(&wheels_->vehicle);
    delete wheels_;
    wheels_ = nullptr;
}

// Needs a linked world, which fixedStep checks before calling. If the chassis does not exist yet,
// the wheels stay null and the next step tries again.
void VehicleController::build() {
    release();
    auto* body = object().getComponent<PhysicsBody>();
    btRigidBody* chassis = body ? link_.world->bulletBody(*body) : nullptr;
    if (!chassis) return;
    const VehicleDefinition& d = definition;
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = d.suspensionStiffness;
    tuning.m_suspensionDamping = d.suspensionDamping;
    tuning.m_suspensionCompression = d.suspensionCompression;
    tuning.m_frictionSlip = d.tyreGrip;
    // Bullet takes the travel in centimetres: a rest length of 0.3 m gives 30.
    tuning.m_maxSuspensionTravelCm = d.suspensionRestLength * 100.0f;
    // A cap for each wheel of about four times the weight of the whole bus (40 / 9.81).
    tuning.m_maxSuspensionForce = d.mass * 40.0f;
    wheels_ = new Wheels(link_.world->bulletWorld(), *chassis, tuning);
    btRaycastVehicle& v = wheels_->vehicle;
    // Right is x, up is y and forward is z, the same z column that fixedStep reads as the heading.
    v.setCoordinateSystem(0, 1, 2);
    // Connection points sit where the static sag brings the body's origin to the road.
    const float sag = 9.81f / (4.0f * d.suspensionStiffness);
    const float y = d.wheelRadius + d.suspensionRestLength + sag - d.centreOfMassHeight;
    // The order matters to fixedStep: wheels 0 and 1 are the front pair, which steers, and 2 and 3
    // the rear pair, which drives. Even ones sit at negative x.
    for (int i = 0; i < 4; ++i) {
        const bool front = i < 2;
        const float x = (i % 2 == 0 ? -1.0f : 1.0f) * d.halfTrack;
        btWheelInfo& w =
            v.addWheel(btVector3(x, y, front ? d.frontAxle : d.rearAxle), btVector3(0, -1, 0),
                       btVector3(-1, 0, 0), d.suspensionRestLength, d.wheelRadius, tuning, front);
        w.m_rollInfluence = d.rollInfluence;
    }
    wheels_->world.addAction(&v);
    chassis->setActivationState(ACTIVE_TAG);
}

float VehicleController::steerDegrees() const noexcept {
    return steer_ * 180.0f / kPi;
}

void VehicleController::fixedStep(float dt) {
    auto* body = object().getComponent<PhysicsBody>();
    if (!link_.world || !body) return;
    btRigidBody* chassis = link_.world->bulletBody(*body);
    // The vehicle still points at a chassis that is gone, so it must not stay in the world.
    if (!chassis) return release();
    // A changed pointer means the body was built anew, and the old vehicle would go on pushing the
    // old chassis.
    if (!wheels_ || wheels_->chassis != chassis) build();
    if (!wheels_) return;
    wheels_->raycaster.newStep();
    btRaycastVehicle& v = wheels_->vehicle;
    const VehicleDefinition& d = definition;

    const bool controlled = canControl && drivingInputReachesVehicle(engine());
    const DrivingInput input = controlled ? drivingInput(engine()) : DrivingInput{};
    const float forwardPedal = std::clamp(input.throttle, 0.0f, 1.0f);
    // The brake flag counts as a fully pressed pedal; without it a throttle of -0.4 presses the
    // pedal by 0.4.
    const float backPedal = input.brake ? 1.0f : std::clamp(-input.throttle, 0.0f, 1.0f);
    // BusVehicle does nothing while the chassis sleeps, so without this wake the pedals would have
    // no effect on a parked bus.
    if (controlled && (forwardPedal > 0 || backPedal > 0 || input.steer != 0) &&
        !chassis->isActive())
        body->wakeUp();

    const btVector3 heading = chassis->getWorldTransform().getBasis().getColumn(2);
    // Signed along the heading, so negative means rolling backwards. lastSpeed_ below is the full
    // length, sliding and falling included.
    speed_ = chassis->getLinearVelocity().dot(heading);
    lastSpeed_ = chassis->getLinearVelocity().length();
    const float absSpeed = std::abs(speed_);

    // The automatic gearbox.
    if (direction_ >= 0) {
        if (forwardPedal > 0) direction_ = 1;
        // Holding the back pedal below 0.4 m/s for 0.3 s, about 18 steps at 60 Hz, engages
        // reverse. Letting go, pressing forward or rolling faster starts the count again.
        standstillBraking_ = backPedal > 0 && forwardPedal == 0 && absSpeed < kStandstill
                                 ? standstillBraking_ + dt
                                 : 0.0f;
        if (standstillBraking_ >= kReverseAfter) {
            direction_ = -1;
            standstillBraking_ = 0;
        }
    } else if (forwardPedal > 0 && speed_ > -kStandstill) {
        direction_ = 1;
        gear_ = 1;
    }
    float drive = 0, braking = 0;
    // In reverse the pedals swap roles: the back pedal drives and the forward one brakes.
    if (direction_ == 1) {
        drive = forwardPedal;
        braking = backPedal;
    } else if (direction_ == -1) {
        drive = backPedal;
        braking = forwardPedal;
    }
    // A stopped engine gives no drive, but the brakes and the steering still work.
    if (!engineRunning) drive = 0;
    braking_ = braking > 0;

    // Metres per second to turns per minute: 10 m/s on a 0.5 m wheel is 20 rad/s, about 191 rpm.
    const float wheelRpm = absSpeed / d.wheelRadius * 60.0f / (2.0f * kPi);
    shiftGears(wheelRpm);
    const float ratio =
        (direction_ == -1 ? d.reverseRatio : d.gearRatios[gear_ - 1]) * d.finalDrive;
    // Lets the revs rise with the pedal before the wheels turn: idling at 600 with an upshift at
    // 2200, a full pedal gives 1400. Once the wheels demand more, they set the revs.
    const float freeRevs = d.idleRpm + drive * (d.upshiftRpm - d.idleRpm) * 0.5f;
    rpm_ = engineRunning ? std::clamp(std::max(freeRevs, wheelRpm * ratio), d.idleRpm, d.maxRpm)
                         : 0.0f;

    // Torque at the wheels over their radius: 1000 Nm through a total ratio of 10 on a 0.5 m wheel
    // pushes with 20000 N at full pedal.
    float force = engineTorque * ratio / d.wheelRadius * drive;
    const float limit = (direction_ == -1 ? d.reverseTopSpeedKmh : d.topSpeedKmh) / 3.6f;
    // Fades the force out over the last 8 percent below the limit: at a limit of 20 m/s it is full
    // up to 18.4, half at 19.2 and zero from 20 on.
    force *= std::clamp((limit - absSpeed) / (0.08f * limit), 0.0f, 1.0f);
    if (direction_ == -1) force = -force;

    // Bullet takes a wheel's brake as an impulse for the step but its engine drive as a force, so
    // only the brake values are multiplied by dt.
    const float rolling = d.rollingResistance * d.mass * 9.81f / 4.0f * dt;
    const float brakeImpulse = braking * d.brakeForce / 4.0f * dt;
    for (int i = 0; i < 4; ++i) {
        const bool driven = i >= 2;
        v.applyEngineForce(driven ? force * 0.5f : 0.0f, i);
        // The larger of the two is used, not their sum, so rolling resistance matters only while
        // the brake is light or off.
        v.setBrake(std::max(rolling, brakeImpulse), i);
    }

    // Speed-sensitive steering, turned at a steady rate; without control the wheel stays put.
    if (controlled) {
        // The faster the bus, the smaller the largest angle: with 40 degrees at rest and 10 at top
        // speed, half the top speed allows 25.
        const float reach = std::clamp(absSpeed / (d.topSpeedKmh / 3.6f), 0.0f, 1.0f);
        const float maxSteer =
            (d.maxSteerDegrees + (d.steerDegreesAtTopSpeed - d.maxSteerDegrees) * reach) * kPi /
            180.0f;
        steerTarget_ = std::clamp(input.steer, -1.0f, 1.0f) * maxSteer;
    }
    // The most the wheels may turn in one step, in radians: a rate of 0.6 at 60 Hz allows 0.01.
    // The clamp lands exactly on the target when it is nearer than that.
    const float turn = d.steerRate * dt;
    steer_ += std::clamp(steerTarget_ - steer_, -turn, turn);
    v.setSteeringValue(steer_, 0);
    v.setSteeringValue(steer_, 1);

    // Below 1.5 m/s the brakes make no sound, so holding the bus still is silent.
    updateSounds(drive, braking > 0 && absSpeed > 1.5f);
}

// Leaves the direction as it is: a bus in reverse stays in reverse.
void VehicleController::resetGearbox() noexcept {
    gear_ = 1;
    standstillBraking_ = 0;
}

// Moves at most one gear a call. With 200 wheel rpm, a ratio of 3 and a final drive of 4 the
// engine turns at 2400, past an upshift at 2200; a next ratio of 2 brings it to 1600. The
// downshift point must lie below that, or the gears would swing back and forth.
void VehicleController::shiftGears(float wheelRpm) {
    const VehicleDefinition& d = definition;
    if (direction_ != 1) return;
    const int top = static_cast<int>(d.gearRatios.size());
    gear_ = std::clamp(gear_, 1, top);
    const int before = gear_;
    if (gear_ < top && wheelRpm * d.gearRatios[gear_ - 1] * d.finalDrive > d.upshiftRpm)
        ++gear_;
    else if (gear_ > 1 && wheelRpm * d.gearRatios[gear_ - 1] * d.finalDrive < d.downshiftRpm)
        --gear_;
    if (gear_ != before && gearShiftSound) {
        bound(gearShiftSound, 0.0f, link_.world->vehicleSettings().maxGearShiftSoundVolume());
        gearShiftSound->play();
    }
}

void VehicleController::updateSounds(float drive, bool braking) {
    const VehicleDefinition& d = definition;
    // The coasting drone starts only 400 rpm above idle, and only with no drive, so it never
    // sounds together with the driving one.
    const bool high = engineRunning && rpm_ > d.idleRpm + 400.0f;
    keepPlaying(idleEngineSound, engineRunning);
    keepPlaying(highRevsEngineSound, engineRunning && drive > 0);
    keepPlaying(highRevsEngineOffSound, high && drive == 0);
    keepPlaying(reversingSound, engineRunning && direction_ == -1);
    // The cap is applied as the hiss starts, before keepPlaying plays it, so its first moment is
    // already within the limit.
    if (braking && brakeSound && !brakeSound->isPlaying())
        bound(brakeSound, 0.0f, link_.world->vehicleSettings().maxBrakeSoundVolume());
    keepPlaying(brakeSound, braking);

    bound(idleEngineSound, 0.0f, idleVolume_);
    bound(highRevsEngineSound, minVolume_, maxVolume_);
    bound(highRevsEngineOffSound, minVolume_, maxVolume_);
    // The engine's note follows its revs.
    const float pitch = 0.8f + 1.2f * (rpm_ - d.idleRpm) / std::max(1.0f, d.maxRpm - d.idleRpm);
    for (AudioSource* s : {idleEngineSound, highRevsEngineSound, highRevsEngineOffSound})
        if (s) s->setPitch(std::max(0.5f, pitch));
}

void VehicleController::onCollision(SceneObject& other) {
    (void)other;
    // The speed comes from the last fixed step, since by the time this is called the contact may
    // already have slowed the bus.
    if (!crashSound || !link_.world || lastSpeed_ < kHardContact) return;
    // The share of the loudest crash: 0.2 at the 3 m/s threshold, 0.5 at 7.5 and full from 15 up.
    const float strength = std::clamp(lastSpeed_ / 15.0f, 0.2f, 1.0f);
    crashSound->setVolume(link_.world->vehicleSettings().maxCrashSoundVolume() * strength);
    crashSound->play();
}

// Places the bus level, turned towards the target; if the target is straight above, below or at
// the position itself, it keeps its present heading. The speed is in m/s along that heading.
void VehicleController::teleport(const Vec3& position, const Vec3& towards, float speed) {
    Vec3 heading = towards - position;
    heading.y = 0;
    heading = glm::length(heading) > 1e-4f ? glm::normalize(heading) : object().forward();
    object().place(position, lookRotation(heading));
    if (auto* body = object().getComponent<PhysicsBody>()) {
        body->setAngularVelocity(Vec3(0.0f));
        body->setLinearVelocity(heading * speed);
    }
    steer_ = steerTarget_ = 0;
    // A start with speed counts as driving forward; at zero speed the gearbox keeps the direction
    // it had.
    if (speed > 0) direction_ = 1;
    // Puts the springs back to their rest length, so compression from the old place does not kick
    // the bus at the new one.
    if (wheels_) wheels_->vehicle.resetSuspension();
}

void VehicleController::setValue(float& field, const char* name, float volume) {
    // NaN is caught first because std::clamp would let it through.
    field = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    // A template keeps the value but writes no trace line.
    if (object().isTemplate()) return;
    engine().trace().line("volume").str("object", object().path() + "/" + name).num("value", field);
}

void VehicleController::setIdleEngineSoundVolume(float v) {
    setValue(idleVolume_, "idleEngineSoundVolume", v);
}
void VehicleController::setMaxEngineSoundVolume(float v) {
    setValue(maxVolume_, "maxEngineSoundVolume", v);
}
void VehicleController::setMinEngineSoundVolume(float v) {
    setValue(minVolume_, "minEngineSoundVolume", v);
}

}  // namespace owl
