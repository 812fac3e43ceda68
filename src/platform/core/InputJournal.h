#pragma once
// Hears what the player did to the game between frames (a button pressed or let go, a slider
// moved, a list scrolled, an ad closed early), so a run can be recorded and played back. Nothing
// is heard while the game itself is at work: inside a frame, or inside the handler of an input
// already heard (a button's binding that moves a slider is part of that press).
#include <functional>

#include "core/EngineService.h"

namespace owl {

class Component;
class Engine;

class InputJournal : public EngineService {
  public:
    enum class Input { Press, Release, Slide, Scroll, CloseAd };
    // `source` is the button, slider or list (null for an ad); `value` what a slider or list
    // was set to.
    using Listener = std::function<void(Input input, const Component* source, float value)>;

    void listen(Listener listener) { listener_ = std::move(listener); }
    // Reports a player's input unless the game is at work.
    void heard(Input input, const Component* source, float value = 0.0f) const;

    // While one lives, the game is at work and nothing is heard.
    class GameAtWork {
      public:
        explicit GameAtWork(const Engine& engine) noexcept;
        GameAtWork(const GameAtWork&) = delete;
        GameAtWork& operator=(const GameAtWork&) = delete;
        ~GameAtWork();

      private:
        InputJournal* journal_;
    };

    // The journal of the engine's run, or null when nobody records it.
    [[nodiscard]] static InputJournal* of(const Engine& engine) noexcept;
    // Shorthand for `of(engine)->heard(...)` that does nothing without a journal.
    static void hear(const Engine& engine, Input input, const Component* source,
                     float value = 0.0f) {
        if (InputJournal* journal = of(engine)) journal->heard(input, source, value);
    }

  private:
    Listener listener_;
    int atWork_ = 0;
};

}  // namespace owl
