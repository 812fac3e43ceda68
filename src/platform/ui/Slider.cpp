/*
 * Clamps a new value and, only if that changes the slider, journals, traces and hands it to the
 * binding.
 */
#include "ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/InputJournal.h"
#include "core/SceneObject.h"
#include "core/Trace.h"

namespace owl {

void Slider::setValue(float value) {
    // A slider cannot show NaN; it keeps its value.
    if (std::isnan(value)) return;
    const float clamped = std::clamp(value, min_, max_);
    if (clamped == value_) return;
    // Stored before the binding runs, so a binding that sets the same value again returns above.
    value_ = clamped;
    InputJournal::hear(engine(), InputJournal::Input::Slide, this, value);
    const InputJournal::GameAtWork atWork(engine());
    engine().trace().line("slider").str("object", object().path()).num("value", value_);
    if (binding_) binding_(value_);
}

}  // namespace owl
