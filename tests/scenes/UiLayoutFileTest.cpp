// The UI file's checks: every problem is named with the element it concerns.
#include <gtest/gtest.h>

#include "scenes/UiLayoutFile.h"

namespace owl {
namespace {

TEST(UiLayoutFileTest, TheShippedFileLoads) {
    const auto loaded = UiLayoutFile::load(UiLayoutFile::defaultPath());
    // Compared with an empty string rather than tested for emptiness, so a failure prints the
    // file's actual problem.
    EXPECT_EQ(loaded.error, "");
    EXPECT_EQ(loaded.layout.scrollValue.size(), 15u);
}

TEST(UiLayoutFileTest, BadFilesAreRefusedWithTheElementAndTheProblem) {
    // A valid list shared by the cases, so that a missing scrollValue doesn't become the problem
    // reported. The case about scrollValue itself brings its own.
    const std::string scroll = R"("scrollValue": [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0])";
    std::string children60;
    // Builds c0 to c59, so one copy of the parent in the last case counts 61 elements. Copies a0
    // to a80 make 81 * 61 = 4941, a81 is number 4942 and its c58 is number 5001, the first past
    // the limit of 5000.
    for (int i = 0; i < 60; ++i)
        children60 += (i ? "," : "") + std::string(R"({"name": "c)") + std::to_string(i) + "\"}";
    // Most of these texts also lack elements the menu requires, so the expected messages fix an
    // order too: a fault inside an element is reported before a missing element. Some values sit
    // on a particular edge. "x{i}" repeated twice makes x0 and x1, which clashes with the x1
    // written out after it. 4294967297 is 2^32 + 1 and would turn into an acceptable-looking 1 if
    // cut to 32 bits. 1e300 is a valid double but far too large for a float.
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"not json",
         "ui.json: line 1, column 2: is not valid JSON (syntax error while parsing value - invalid "
         "literal; last read: 'no')"},
        {"[1, 2]", "ui.json: must hold a JSON object"},
        {R"({"menu": [], )" + scroll + "}",
         "ui.json: splash: is missing or not a list of elements"},
        {R"({"splash": [], "menu": [{"name": "a", "button": "Fly"}], )" + scroll + "}",
         "ui.json: menu/a.button: \"Fly\" is not a handler of the game"},
        {R"({"splash": [], "menu": [{"name": "a", "button": "ChangeBus"}], )" + scroll + "}",
         "ui.json: menu/a.arg: \"ChangeBus\" needs a number"},
        {R"({"splash": [], "menu": [{"name": "a", "size": [1]}], )" + scroll + "}",
         "ui.json: menu/a.size: must be two numbers [x, y] within +-1000000"},
        {R"({"splash": [], "menu": [{"name": "a", "colour": 1}], )" + scroll + "}",
         "ui.json: menu/a: unknown field \"colour\""},
        {R"({"splash": [], "menu": [{"name": "a", "icon": "skull"}], )" + scroll + "}",
         "ui.json: menu/a.icon: \"skull\" is not an icon (padlock, playVideo, bus, star, check, "
         "rain, dry, crash, arrow)"},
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
        {R"({"splash": [], "menu": [{"name": "a", "offset": [1e300, 0]}], )" + scroll + "}",
         "ui.json: menu/a.offset: must be two numbers [x, y] within +-1000000"},
        {R"({"splash": [], "menu": [{"name": "a", "slider": [0, 1, 5]}], )" + scroll + "}",
         "ui.json: menu/a.slider: must be [min, max, value] with min below max and the value "
         "between them"},
        {R"({"splash": [], "menu": [{"name": "a", "button": "LevelMenuNextButton", "arg": 15}], )" +
             scroll + "}",
         "ui.json: menu/a.arg: must be from 0 to 14"},
        {R"({"splash": [], "menu": [{"name": "a", "button": "ChangeBus", "arg": 4294967297}], )" +
             scroll + "}",
         "ui.json: menu/a.arg: must be a whole number"},
        {R"({"splash": [], "menu": [{"name": "a", "text": )" + std::string(100, '[') +
             std::string(100, ']') + "}], " + scroll + "}",
         "ui.json: nests lists and objects deeper than 64 levels"},
        // Each copy of a repeated element copies its children too.
        {R"({"splash": [], "menu": [{"name": "a{i}", "repeat": 100, "children": [)" + children60 +
             "]}], " + scroll + "}",
         "ui.json: menu/a81/c58: the file builds more than 5000 elements"},
    };
    for (const auto& c : cases) {
        // The cases have no names, so the text itself identifies the one that failed.
        SCOPED_TRACE(c.text);
        // The whole message is compared, so rewording one in the parser means changing it here.
        // "ui.json" is only the label put before the message; the content parsed is the text.
        EXPECT_EQ(UiLayoutFile::parse(c.text, "ui.json").error, c.error);
    }
}

}  // namespace
}  // namespace owl
