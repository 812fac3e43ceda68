/*
 * Runs a button's click and release bindings, each behind its own checks. A refused press or
 * release returns before the input journal hears of it.
 */
#include "ui/Button.h"

#include "core/Engine.h"
#include "core/InputJournal.h"
#include "core/SceneObject.h"
#include "core/Trace.h"

namespace owl {

void Button::setInteractable(bool interactable) {
    // An unchanged flag returns early and leaves no trace line.
    if (interactable_ == interactable) return;
    interactable_ = interactable;
    if (!object().isTemplate())
        engine()
            .trace()
            .line("interactable")
            .str("object", object().path())
            .boolean("value", interactable);
}

void Button::bind(std::string handler, std::function<void()> onClick, std::optional<int> argument) {
    handler_ = std::move(handler);
    onClick_ = std::move(onClick);
    argument_ = argument;
}

bool Button::press() {
    if (!interactable_ || !object().activeInHierarchy() || !onClick_) return false;
    // The binding may deactivate or destroy this very button; keep a copy while it runs.
    auto binding = onClick_;
    InputJournal::hear(engine(), InputJournal::Input::Press, this);
    // Stays alive until the function returns, so it spans the whole binding call.
    const InputJournal::GameAtWork atWork(engine());
    binding();
    return true;
}

void Button::release() {
    // The interactable flag is not checked here, so a button disabled while held still fires its
    // release.
    if (!object().activeInHierarchy() || !onRelease_) return;
    auto binding = onRelease_;
    InputJournal::hear(engine(), InputJournal::Input::Release, this);
    const InputJournal::GameAtWork atWork(engine());
    binding();
}

}  // namespace owl
