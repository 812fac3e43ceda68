#pragma once
// Templates: object trees outside every scene that the game copies (the buses, the alighting
// passengers). They live as long as the engine, so values written into a template at run time
// (the garage's tuning) reach every later copy, in whichever scene it is made.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace owl {

class Engine;
class SceneObject;

class TemplateStore {
  public:
    explicit TemplateStore(Engine& engine) : engine_(engine) {}
    ~TemplateStore();
    // A new, empty template root; its children and components are added as for scene objects.
    SceneObject& create(std::string name);
    // The template of that name, or null.
    [[nodiscard]] SceneObject* find(std::string_view name) const noexcept;

  private:
    Engine& engine_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace owl
