#pragma once
// The game's clocks: game time (scaled by the time scale), real time, the frame delta.
#include <cstdint>

namespace owl {

class Time {
  public:
    [[nodiscard]] double gameTime() const noexcept { return gameTime_; }
    [[nodiscard]] double realTime() const noexcept { return realTime_; }
    // Game time since the current scene loaded.
    [[nodiscard]] double sceneTime() const noexcept { return gameTime_ - sceneLoadedAt_; }
    // The frame's duration in game time (scaled), as a 32-bit float like the game reads it.
    [[nodiscard]] float deltaTime() const noexcept { return deltaTime_; }
    [[nodiscard]] float unscaledDeltaTime() const noexcept { return unscaledDeltaTime_; }
    [[nodiscard]] float timeScale() const noexcept { return timeScale_; }
    void setTimeScale(float scale) noexcept { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    [[nodiscard]] std::int64_t frameCount() const noexcept { return frameCount_; }

    // Engine side: start a frame lasting `realSeconds` of real time.
    void beginFrame(double realSeconds) noexcept;
    void markSceneLoaded() noexcept { sceneLoadedAt_ = gameTime_; }

  private:
    double gameTime_ = 0, realTime_ = 0, sceneLoadedAt_ = 0;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
    std::int64_t frameCount_ = 0;
};

}  // namespace owl
