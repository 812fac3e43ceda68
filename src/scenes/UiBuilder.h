#pragma once
// Turns the UI elements of assets/ui.json into scene objects with their widgets, and binds each
// button and slider to the handler it names.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "scenes/UiLayoutFile.h"

namespace owl {

class Engine;
class SceneObject;

class UiBuilder {
  public:
    // What a handler name (and number) does when its control is used.
    using Binder = std::function<std::function<void()>(const std::string&, std::optional<int>)>;

    UiBuilder(Engine& engine, Binder binder) : engine_(engine), binder_(std::move(binder)) {}

    // Top-level elements become root objects of the scene.
    void build(const std::vector<UiNode>& nodes);
    // The element of that name; every name the menu needs is checked when the file loads.
    [[nodiscard]] SceneObject& operator[](const std::string& name) const;
    [[nodiscard]] std::vector<SceneObject*> list(const std::string& field, int count) const;
    // An element the file may leave out; null when it does.
    [[nodiscard]] SceneObject* find(const std::string& name) const;

  private:
    void build(const UiNode& node, SceneObject& object);

    Engine& engine_;
    Binder binder_;
    std::map<std::string, SceneObject*> named_;
    std::vector<std::pair<SceneObject*, std::string>> scrollAreas_;  // list, its scrollbar's name
};

}  // namespace owl
