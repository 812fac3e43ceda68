#include "driving/DestinationDisplay.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "driving/LedFont.h"
#include "render/LookPart.h"
#include "render/MeshShape.h"

namespace owl {

namespace {

constexpr const char* kLamps = "lamps";
constexpr float kLampDepth = 0.008f;

}  // namespace

std::string DestinationDisplay::routeText(int levelIndex, std::string_view destination) {
    std::string text = std::to_string(levelIndex + 1);
    if (destination.empty()) return text;
    text += "  ";
    for (char c : destination)
        text += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string DestinationDisplay::routeNumber(std::string_view text) {
    std::size_t digits = 0;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
    return std::string(text.substr(0, digits));
}

void DestinationDisplay::show(std::string text) {
    text_ = std::move(text);
    if (!engine().drawsPicture()) return;
    const std::string number = routeNumber(text_);
    for (const ObjectRef& panel : panels) {
        if (!panel) continue;
        const bool alone =
            std::find(numberOnly.begin(), numberOnly.end(), panel) != numberOnly.end();
        light(*panel, alone && !number.empty() ? number : text_);
    }
}

void DestinationDisplay::light(SceneObject& panel, std::string_view text) {
    const MeshShape* backing = panel.getComponent<MeshShape>();
    if (!backing) return;
    // Lit again, the panel's lamps are reused and those left over put out of sight: nothing is
    // destroyed, so a relit panel leaves no line in the trace.
    SceneObject* lamps = panel.childNamed(kLamps);
    if (!lamps) lamps = &panel.addChild(kLamps);
    std::vector<MeshShape*> old;
    for (const auto& c : lamps->components())
        if (auto* shape = dynamic_cast<MeshShape*>(c.get())) old.push_back(shape);
    std::size_t used = 0;
    const int columns = std::max(1, LedFont::lineColumns(text));
    const Vec3 size = backing->size;
    const float pitch = std::min(size.y * kFillHeight / static_cast<float>(LedFont::kRows),
                                 size.x * kFillWidth / static_cast<float>(columns));
    const float width = pitch * static_cast<float>(columns);
    const float height = pitch * static_cast<float>(LedFont::kRows);
    // Just proud of the backing's face, so they are never lost in its depth.
    const float face = backing->offset.z + size.z * 0.5f + kLampDepth * 0.5f;
    // The panel faces out along +z, so a reader in front of it sees its -x on the right.
    const float left = backing->offset.x + width * 0.5f;
    const float top = backing->offset.y + height * 0.5f;
    const float gap = pitch * kLampGap;
    for (const LedFont::Block& b : LedFont::line(text)) {
        const Vec3 blockSize(pitch * static_cast<float>(b.columns) - gap,
                             pitch * static_cast<float>(b.rows) - gap, kLampDepth);
        const Vec3 centre(
            left - pitch * (static_cast<float>(b.column) + 0.5f * static_cast<float>(b.columns)),
            top - pitch * (static_cast<float>(b.row) + 0.5f * static_cast<float>(b.rows)), face);
        MeshShape& lamp = used < old.size() ? *old[used] : lamps->addComponent<MeshShape>();
        ++used;
        // Only its face shows, just proud of the backing: two triangles, not a box's twelve.
        lamp.kind = ShapeKind::Quad;
        lamp.size = blockSize;
        lamp.color = kLampColor;
        lamp.offset = centre;
        lamp.emissive = kLampGlow;
        lamp.lookPart = LookPart::Display;
    }
    // Too small to draw: the renderer skips them.
    for (; used < old.size(); ++used) old[used]->size = Vec3(0.0f);
}

}  // namespace owl
