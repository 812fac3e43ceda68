/*
 * Journals a scroll value as it was received, then stores and traces the clamped one.
 */
#include "ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/InputJournal.h"
#include "core/SceneObject.h"
#include "core/Trace.h"

namespace owl {

void Scrollbar::setValue(float value) {
    InputJournal::hear(engine(), InputJournal::Input::Scroll, this, value);
    // NaN becomes 0, since std::clamp would pass it through.
    value_ = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    engine().trace().line("scroll").str("object", object().path()).num("value", value_);
}

}  // namespace owl
