/*
 * Stores an image's colour and fill, tracing each call even when nothing changed.
 */
#include "ui/Image.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "core/Trace.h"

namespace owl {

void Image::setColor(const Color& color) {
    color_ = color;
    engine()
        .trace()
        .line("color")
        .str("object", object().path())
        .rgba("rgba", color.r, color.g, color.b, color.a);
}

void Image::setFillAmount(float fill) {
    // NaN is tested first because std::clamp would pass it through; 1.4 is stored as 1.
    fill_ = std::isnan(fill) ? 0.0f : std::clamp(fill, 0.0f, 1.0f);
    engine().trace().line("fill").str("object", object().path()).num("value", fill_);
}

}  // namespace owl
