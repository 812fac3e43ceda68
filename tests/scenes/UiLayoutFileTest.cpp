// The UI file's checks: every problem is named with the element it concerns.
#include "scenes/UiLayoutFile.h"

#include <gtest/gtest.h>

namespace owl {
namespace {

TEST(UiLayoutFileTest, TheShippedFileLoads) {
    const auto loaded = UiLayoutFile::load(UiLayoutFile::defaultPath());
    EXPECT_EQ(loaded.error, "");
    EXPECT_EQ(loaded.layout.scrollValue.size(), 15u);
}

TEST(UiLayoutFileTest, BadFilesAreRefusedWithTheElementAndTheProblem) {
    const std::string scroll = R"("scrollValue": [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0])";
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"not json", "ui.json: not a JSON object"},
        {R"({"menu": [], )" + scroll + "}", "ui.json: splash: is missing or not a list of elements"},
        {R"({"splash": [], "menu": [{"name": "a", "button": "Fly"}], )" + scroll + "}",
         "ui.json: menu/a.button: \"Fly\" is not a handler of the game"},
        {R"({"splash": [], "menu": [{"name": "a", "button": "ChangeBus"}], )" + scroll + "}",
         "ui.json: menu/a.arg: \"ChangeBus\" needs a number"},
        {R"({"splash": [], "menu": [{"name": "a", "size": [1]}], )" + scroll + "}",
         "ui.json: menu/a.size: must be two numbers [x, y]"},
        {R"({"splash": [], "menu": [{"name": "a", "colour": 1}], )" + scroll + "}",
         "ui.json: menu/a: unknown field \"colour\""},
        {R"({"splash": [], "menu": [{"name": "a", "size": [9, 9], "scrollArea": "b"}, {"name": "b"}], )" +
             scroll + "}",
         "ui.json: menu/a.scrollArea: \"b\" is not a scrollbar"},
        {R"({"splash": [], "menu": [{"name": "a", "scrollArea": "b"}, {"name": "b", "scrollbar": true}], )" +
             scroll + "}",
         "ui.json: menu/a.scrollArea: a scroll area needs a size"},
        {R"({"splash": [], "menu": [], "scrollValue": [2]})",
         "ui.json: scrollValue: must be a list of 15 numbers from 0 to 1"},
        {R"({"splash": [], "menu": [{"name": "mainMenu"}], )" + scroll + "}",
         "ui.json: menu: the element \"levelsMenu\" is missing"},
        {R"({"splash": [], "menu": [{"name": "x{i}", "repeat": 2}, {"name": "x1"}], )" + scroll +
             "}",
         "ui.json: menu/x1: the name is used twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UiLayoutFile::parse(c.text, "ui.json").error, c.error);
    }
}

}  // namespace
}  // namespace owl
