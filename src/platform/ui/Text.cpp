/*
 * Stores new text and traces it, except on a template object, which changes without a trace line.
 */
#include "ui/Text.h"

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "core/Trace.h"

namespace owl {

void Text::setText(std::string text) {
    text_ = std::move(text);
    if (!object().isTemplate())
        engine().trace().line("text").str("object", object().path()).str("value", text_);
}

}  // namespace owl
