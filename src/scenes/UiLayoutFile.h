#pragma once
// The splash and menu scenes' UI (assets/ui.json): a tree of named elements with their screen
// layout, texts, images, buttons and sliders, and the levels list's scroll positions. Loading
// checks every field, the handler each button names and the elements the menu's controller
// needs; a bad file gives one message naming the file, the element and the problem.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Math.h"
#include "ui/Icon.h"
#include "ui/Image.h"

namespace owl {

struct UiNode {
    std::string name;
    bool active = true;
    bool hasRect = false;
    Vec2 anchor{0.5f, 0.5f}, offset{0.0f, 0.0f}, size{100.0f, 100.0f};
    std::optional<std::string> text;
    float fontSize = 36.0f;
    std::optional<Color> image;
    std::optional<float> fill;
    std::optional<Icon::Shape> icon;    // drawn in the element's rect, in its image's colour
    std::optional<std::string> button;  // the handler the button calls
    std::optional<int> argument;        // for handlers that take a number
    std::optional<std::array<float, 3>> slider;  // min, max, value
    std::optional<std::string> onChange;         // the slider's handler
    bool scrollbar = false;
    std::optional<std::string> scrollArea;  // a list moved by the scrollbar of this name
    bool animator = false;                  // a panel: plays "Menu On" and "Menu Off"
    std::vector<UiNode> children;
};

struct UiLayoutFile {
    std::vector<UiNode> splash;
    std::vector<UiNode> menu;
    std::vector<float> scrollValue;  // the levels list's position per highest unlocked level

    struct Loaded;
    [[nodiscard]] static Loaded load(const std::filesystem::path& path);
    // Checks a file's text; `fileName` is what the error calls the file.
    [[nodiscard]] static Loaded parse(std::string_view text, const std::string& fileName);
    [[nodiscard]] static std::filesystem::path defaultPath();
};

struct UiLayoutFile::Loaded {
    UiLayoutFile layout;
    std::string error;  // empty when the file was good
};

}  // namespace owl
