// The handler table: every control of the menu and the driving scene names a handler of its
// controller, and the UI file's check accepts exactly the menu's handlers with their numbers.
#include <gtest/gtest.h>

#include "driving/GameplayManager.h"
#include "scenes/AdsConfig.h"
#include "scenes/DrivingUi.h"
#include "scenes/MenuScene.h"
#include "scenes/UiHandlerTable.h"
#include "scenes/UiLayoutFile.h"
#include "support/TestEngine.h"
#include "ui/Button.h"

namespace owl {
namespace {

// A menu with one button and the scroll list the file needs; the rest of the menu is missing,
// which the check reports only after the handler.
std::string menuWithButton(std::string_view handler, std::optional<int> number) {
    // The handler goes into the JSON unescaped, so a name with a quote or backslash would break
    // the text. "ChangeBus" with 3 gives {"name": "a", "button": "ChangeBus", "arg": 3}; the
    // object's closing brace comes from the string returned below.
    std::string button = R"({"name": "a", "button": ")" + std::string(handler) + "\"";
    // With no number the "arg" field is left out altogether, which the check tells apart from a
    // number of 0.
    if (number) button += ", \"arg\": " + std::to_string(*number);
    return R"({"splash": [], "menu": [)" + button +
           R"(}], "scrollValue": [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]})";
}

std::string errorFor(std::string_view handler, std::optional<int> number) {
    return UiLayoutFile::parse(menuWithButton(handler, number), "ui.json").error;
}

TEST(UiHandlerTableTest, TheLayoutFileAcceptsTheMenuHandlersWithTheirNumbers) {
    // Even an accepted handler leaves an error, because the menu lacks its required elements.
    // Acceptance therefore shows as a message that begins with this text, not as an empty one.
    const std::string past = "ui.json: menu: the element ";  // every handler check passed
    for (const UiHandler& handler : UiHandlerTable::all()) {
        SCOPED_TRACE(std::string(handler.name));
        // Looked up by name for the menu, not read from the entry's own controller: a name may
        // belong to both controllers, and the file must then accept it.
        const bool onMenu = UiHandlerTable::find(handler.name, UiController::Menu) != nullptr;
        if (!onMenu) {
            EXPECT_EQ(errorFor(handler.name, std::nullopt), "ui.json: menu/a.button: \"" +
                                                                std::string(handler.name) +
                                                                "\" is not a handler of the game");
            continue;
        }
        // An entry of another controller whose name the menu also has is passed over, since its
        // number rule need not match the menu's. The menu's own entry is checked on its own turn.
        if (handler.controller != UiController::Menu) continue;
        if (!handler.takesNumber()) {
            // rfind with position 0 looks only at the start, so a result of 0 means "starts with"
            // and anything else is npos.
            EXPECT_EQ(errorFor(handler.name, std::nullopt).rfind(past, 0), 0u);
            // Zero is refused as well: what counts is that a number is present, not its value.
            EXPECT_EQ(errorFor(handler.name, 0),
                      "ui.json: menu/a.arg: \"" + std::string(handler.name) + "\" takes no number");
            continue;
        }
        // Both ends of the range are allowed. With a highest number of 14, 0 and 14 pass here,
        // while -1 and 15 must give the range message below.
        for (int number : {0, handler.highestNumber})
            EXPECT_EQ(errorFor(handler.name, number).rfind(past, 0), 0u) << number;
        const std::string range =
            "ui.json: menu/a.arg: must be from 0 to " + std::to_string(handler.highestNumber);
        EXPECT_EQ(errorFor(handler.name, -1), range);
        EXPECT_EQ(errorFor(handler.name, handler.highestNumber + 1), range);
        EXPECT_EQ(errorFor(handler.name, std::nullopt),
                  "ui.json: menu/a.arg: \"" + std::string(handler.name) + "\" needs a number");
    }
}

TEST(UiHandlerTableTest, EveryButtonOfBothScenesNamesAHandlerOfItsController) {
    const auto ads = AdsConfig::load(AdsConfig::defaultPath());
    const auto ui = UiLayoutFile::load(UiLayoutFile::defaultPath());
    // Joined so that one check covers both files and prints whichever message there is. It has to
    // stop the test here, because the menu below is built from both results.
    ASSERT_EQ(ads.error + ui.error, "");
    const struct {
        UiController controller;
        std::function<void(Engine&)> build;
    } scenes[] = {
        {UiController::Menu, [&](Engine& e) { buildMenuScene(e, ads.config, ui.layout); }},
        {UiController::Driving,
         [](Engine& e) {
             buildDrivingUi(e, e.createObject("manager").addComponent<GameplayManager>());
         }},
    };
    for (const auto& scene : scenes) {
        // Each scene gets an engine of its own, so the count and the lookups never mix the menu's
        // buttons with the driving scene's.
        test::TestEngine engine({{0, scene.build}});
        engine->startScene(0);
        std::size_t buttons = 0;
        engine->forEach<Button>([&](const Button& button) {
            ++buttons;
            SCOPED_TRACE(button.handler());
            const UiHandler* handler = UiHandlerTable::find(button.handler(), scene.controller);
            // The assertion leaves only this lambda: it keeps the null handler from being used on
            // the next line, while the remaining buttons are still visited.
            ASSERT_NE(handler, nullptr);
            EXPECT_EQ(handler->takesNumber(), button.argument().has_value());
        });
        // Without this, a scene that built no buttons would pass with nothing checked.
        EXPECT_GT(buttons, 0u);
    }
}

}  // namespace
}  // namespace owl
