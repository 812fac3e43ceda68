#pragma once
// The game's scenes by build index: each index has a builder that creates its objects.
#include <functional>
#include <map>

namespace owl {

class Engine;

class SceneRegistry {
  public:
    using Builder = std::function<void(Engine&)>;
    void add(int buildIndex, Builder builder) { builders_[buildIndex] = std::move(builder); }
    [[nodiscard]] bool has(int buildIndex) const { return builders_.count(buildIndex) != 0; }
    // Builds the scene; false when the index has no scene.
    bool build(int buildIndex, Engine& engine) const;

  private:
    std::map<int, Builder> builders_;
};

}  // namespace owl
