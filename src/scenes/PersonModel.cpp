// People of the night city as low-poly figures: legs and arms on hip and shoulder pivots that
// swing as they walk, a torso in their clothes, a head with hair. Trousers, skin and hair vary
// from one person to the next, and the clothes give off a little light so people stand out
// against the pavement at night.
#include <array>
#include <string>

#include "core/SceneObject.h"
#include "driving/PersonWalk.h"
#include "render/BlobShadow.h"
#include "render/LookPart.h"
#include "render/MeshShape.h"
#include "scenes/CityLook.h"

namespace owl {

namespace {

constexpr float kHip = 0.86f, kShoulder = 1.4f;

const std::array<Color, 5> kTrousers{Color{0.12f, 0.14f, 0.22f, 1}, Color{0.25f, 0.22f, 0.18f, 1},
                                     Color{0.1f, 0.1f, 0.1f, 1}, Color{0.35f, 0.38f, 0.42f, 1},
                                     Color{0.4f, 0.3f, 0.2f, 1}};
const std::array<Color, 4> kSkin{Color{0.85f, 0.66f, 0.52f, 1}, Color{0.62f, 0.44f, 0.32f, 1},
                                 Color{0.42f, 0.29f, 0.2f, 1}, Color{0.92f, 0.76f, 0.62f, 1}};
const std::array<Color, 4> kHair{Color{0.08f, 0.06f, 0.05f, 1}, Color{0.35f, 0.22f, 0.1f, 1},
                                 Color{0.7f, 0.6f, 0.35f, 1}, Color{0.55f, 0.55f, 0.55f, 1}};

MeshShape& limbShape(SceneObject& at, const Vec3& size, const Vec3& centre, Color color) {
    auto& s = at.addComponent<MeshShape>(ShapeKind::Box, size, color);
    s.offset = centre;
    return s;
}

// A limb hanging from its pivot: `length` down from the joint.
void limb(SceneObject& person, const char* name, const Vec3& joint, const Vec3& thickness,
          float length, Color color, Color end) {
    SceneObject& pivot = person.addChild(name);
    pivot.setLocalPosition(joint);
    limbShape(pivot, Vec3(thickness.x, length, thickness.z), Vec3(0, -length * 0.5f, 0), color);
    // A shoe at a leg's foot, a hand at an arm's end.
    limbShape(pivot, Vec3(thickness.x * 1.05f, 0.09f, thickness.z * 1.4f),
              Vec3(0, -length + 0.04f, thickness.z * 0.2f), end);
}

Color glowOf(Color c, float by) {
    return Color{c.r * by, c.g * by, c.b * by, 1};
}

}  // namespace

void dressPerson(SceneObject& person, Color clothes) {
    // Varied from person to person: the order people are dressed in stays the same every run.
    static unsigned dressed = 0;
    const unsigned pick = dressed++;
    const Color trousers = kTrousers[pick % kTrousers.size()];
    const Color skin = kSkin[(pick / 2) % kSkin.size()];
    const Color hair = kHair[(pick / 3) % kHair.size()];

    auto& torso = look(person, ShapeKind::Box, Vec3(0.44f, kShoulder - kHip + 0.1f, 0.24f), clothes,
                       Vec3(0, kHip - 0.02f, 0));
    torso.emissive = glowOf(clothes, 0.18f);
    for (float side : {-1.0f, 1.0f}) {
        const bool left = side < 0;
        limb(person, left ? "hipLeft" : "hipRight", Vec3(side * 0.11f, kHip, 0),
             Vec3(0.16f, 0, 0.18f), kHip, trousers, Color{0.06f, 0.05f, 0.05f, 1});
        limb(person, left ? "shoulderLeft" : "shoulderRight", Vec3(side * 0.29f, kShoulder, 0),
             Vec3(0.11f, 0, 0.12f), 0.62f, clothes, skin);
    }
    SceneObject& head = person.addChild("head");
    head.setLocalPosition(Vec3(0, kShoulder + 0.05f, 0));
    head.addComponent<MeshShape>(ShapeKind::Box, Vec3(0.1f, 0.1f, 0.1f), skin).offset =
        Vec3(0, 0.04f, 0);  // the neck
    head.addComponent<MeshShape>(ShapeKind::Sphere, Vec3(0.24f, 0.28f, 0.26f), skin).offset =
        Vec3(0, 0.23f, 0);
    head.addComponent<MeshShape>(ShapeKind::Sphere, Vec3(0.26f, 0.16f, 0.27f), hair).offset =
        Vec3(0, 0.33f, -0.02f);
    person.addComponent<PersonWalk>();
    // Round the feet: about a stride across, lighter than a vehicle's.
    person.addComponent<BlobShadow>(0.9f, 0.9f, 0.7f);
    markLookPart(person, LookPart::People);
}

}  // namespace owl
