/*
 * Turns the UI file's JSON into the splash and menu trees of UiNode and the scroll positions, or
 * into an error message. parse measures the nesting first, because the later steps recurse. One
 * Reader then walks both trees: nodes makes an element's copies, element fills one node and calls
 * nodes again for its children. Checks that need finished trees come last: scroll areas against
 * scrollbars, then the menu's names for duplicates and gaps. Problems go to one shared DataReader,
 * so after a failure the code can carry on with default values and needn't unwind.
 */
#include "scenes/UiLayoutFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>

#include "scenes/DataFolder.h"
#include "scenes/DataLimits.h"
#include "scenes/DataReader.h"
#include "scenes/InputText.h"
#include "scenes/UiHandlerTable.h"

namespace owl {

namespace {

using nlohmann::json;

// Sets the length of scrollValue and the number of per-level elements the menu needs. The
// scrollValue error spells out 15 in its text, so change that along with this.
constexpr int kLevels = 15;
// Bounds that keep a hostile file from exhausting the stack (the tree is walked recursively)
// or memory (repeats inside repeats multiply).
constexpr int kMaxNesting = limits::kUiNesting;
constexpr int kMaxElements = limits::kUiElements;
// Positions and sizes in layout units.
constexpr double kMaxCoordinate = 1e6;

// The type is tested first because get<double> throws on a value that is not a number. The limit
// itself is allowed, on both sides of zero.
bool finiteWithin(const json& v, double limit) {
    return v.is_number() && std::isfinite(v.get<double>()) && std::abs(v.get<double>()) <= limit;
}

// The deepest nesting of arrays and objects, counted without recursion.
int nesting(const json& root) {
    int deepest = 0;
    // A list of values still to visit, each with its depth. The root counts as 1, so in {"menu":
    // [{}]} the list is at 2 and the element at 3; a bare number as the whole document gives 0.
    std::vector<std::pair<const json*, int>> open{{&root, 1}};
    while (!open.empty()) {
        // Copied, not bound by reference: pop_back destroys the entry, and the push_back below may
        // move the others.
        const auto [value, depth] = open.back();
        open.pop_back();
        if (!value->is_structured()) continue;
        deepest = std::max(deepest, depth);
        // One value past the limit settles the answer. The result is then kMaxNesting + 1, which
        // parse refuses, and the rest need not be visited.
        if (depth > kMaxNesting) break;
        for (const json& child : *value) open.push_back({&child, depth + 1});
    }
    return deepest;
}

// Every element the menu's controller, level list and sound holder are wired to.
std::vector<std::string> requiredMenuElements() {
    // These names are looked for at any depth of the menu tree, so an element may move within the
    // file but can't be renamed there alone.
    std::vector<std::string> names = {"mainMenu",
                                      "levelsMenu",
                                      "garageMenu",
                                      "exitMenu",
                                      "connectivityMenu",
                                      "settingsMenu",
                                      "storeMenu",
                                      "loadingScreen",
                                      "loadingText",
                                      "bus2Lock",
                                      "bus3Lock",
                                      "nextBusButton",
                                      "previousBusButton",
                                      "BG",
                                      "busUpgradeButton",
                                      "bus2UnlockButton",
                                      "bus3UnlockButton",
                                      "axleSlider",
                                      "engineSlider",
                                      "brakeSlider",
                                      "SFXSlider",
                                      "musicSlider",
                                      "scrollbar",
                                      "fpsText",
                                      "desktopSettingsMenu",
                                      "fullscreenButtonLabel",
                                      "windowSizeButtonLabel",
                                      "vsyncButtonLabel",
                                      "cameraViewButtonLabel",
                                      "frameRateButtonLabel"};
    // The index is joined straight to the name, counting from 0: keyBindingButtonLabel0 to
    // keyBindingButtonLabel8. An element named "keyBindingButtonLabel{i}" with a repeat of 9
    // produces exactly these.
    for (int i = 0; i < 9; ++i) names.push_back("keyBindingButtonLabel" + std::to_string(i));
    for (int i = 0; i < 3; ++i) names.push_back("garageMenuAdCounters" + std::to_string(i));
    for (int i = 0; i < 5; ++i)
        for (const char* list : {"storeMenuAdIndicators", "storeMenuAdCounters",
                                 "storeMenuTitleTexts", "storeMenuButtons"})
            names.push_back(list + std::to_string(i));
    for (int i = 0; i < kLevels; ++i) {
        names.push_back("allLevelsLock" + std::to_string(i));
        names.push_back("successEffect" + std::to_string(i));
    }
    return names;
}

// {i} counts from 0 and {n} from 1, so for index 3 "Level {n}, lock {i}" becomes "Level 4, lock
// 3".
std::string substitute(std::string text, int index) {
    for (const auto& [token, value] :
         {std::pair{std::string("{i}"), index}, std::pair{std::string("{n}"), index + 1}}) {
        // Searches from the start again after each replacement. This ends because the digits put
        // in can't form a new token.
        for (std::size_t at; (at = text.find(token)) != std::string::npos;)
            text.replace(at, token.size(), std::to_string(value));
    }
    return text;
}

// Walks the document; the first problem is kept with the element it concerns.
class Reader {
  public:
    explicit Reader(DataReader& in) : in_(in) {}

    void fail(const std::string& where, const std::string& what) { in_.fail(where, what); }
    [[nodiscard]] bool ok() const { return in_.ok(); }

    std::optional<Vec2> vec2(const json& v, const std::string& where) {
        // The size test must come before v[0] and v[1], which may not be read past the end of the
        // list.
        if (!v.is_array() || v.size() != 2 || !finiteWithin(v[0], kMaxCoordinate) ||
            !finiteWithin(v[1], kMaxCoordinate)) {
            fail(where, "must be two numbers [x, y] within +-1000000");
            return std::nullopt;
        }
        return Vec2(v[0].get<float>(), v[1].get<float>());
    }

    std::optional<std::string> string(const json& v, const std::string& where) {
        return in_.textValue(v, where);
    }

    // The range is checked on the reader's own value, before it is narrowed to float.
    std::optional<float> number(const json& v, const std::string& where, float lo, float hi) {
        const auto value = in_.numberValue(v, where, lo, hi);
        if (!value) return std::nullopt;
        return static_cast<float>(*value);
    }

    std::optional<std::string> handler(const json& v, const std::string& where) {
        auto name = string(v, where);
        if (!name) return std::nullopt;
        // Only menu handlers count: "PauseButton" is in the table for the driving controller
        // alone, so it is refused here.
        if (!UiHandlerTable::find(*name, UiController::Menu)) {
            fail(where, "\"" + echoed(*name) + "\" is not a handler of the game");
            return std::nullopt;
        }
        return name;
    }

    // One element, or the copies of a repeated one, appended to `out`.
    void nodes(const json& v, const std::string& parent, std::vector<UiNode>& out) {
        // After the first problem no further elements are built, in this tree or the next.
        if (!ok()) return;
        // at() and element() read the name as a string without a test, so this check has to stay
        // ahead of them.
        if (!v.is_object() || !v.contains("name") || !v["name"].is_string()) {
            fail(parent, "every element must be an object with a \"name\"");
            return;
        }
        int copies = 1;
        Vec2 step{0, 0};
        if (v.contains("repeat")) {
            // The upper limit of 100 applies to one element; kMaxElements bounds the total.
            const auto n = number(v["repeat"], at(parent, v) + ".repeat", 1, 100);
            if (!n) return;
            // The cast drops any fraction.
            copies = static_cast<int>(*n);
            if (v.contains("step")) {
                const auto s = vec2(v["step"], at(parent, v) + ".step");
                if (!s) return;
                step = *s;
            }
        }
        for (int i = 0; i < copies && ok(); ++i) {
            // Counts each copy and each child across both trees, since one Reader reads them.
            // Exactly kMaxElements are accepted; the next one fails before it is built.
            if (++elements_ > kMaxElements) {
                fail(at(parent, v),
                     "the file builds more than " + std::to_string(kMaxElements) + " elements");
                return;
            }
            // A repeat of 1 still passes index 0, so its tokens are replaced. Without a repeat the
            // index is -1 and the element is used as written, braces included.
            json copy = expand(v, copies > 1 || v.contains("repeat") ? i : -1);
            UiNode node = element(copy, parent);
            // Copy 0 stays where the file puts it. With offset [10, 0] and step [0, -50], copy 2
            // lands at [10, -100].
            node.offset += step * static_cast<float>(i);
            out.push_back(std::move(node));
        }
    }

  private:
    static std::string at(const std::string& parent, const json& v) {
        const std::string name = v["name"].get<std::string>();
        return parent.empty() ? name : parent + "/" + name;
    }

    // Replaces {i} and {n} in every string of a repeated element, its children included.
    static json expand(const json& v, int index) {
        if (index < 0) return v;
        if (v.is_string()) return substitute(v.get<std::string>(), index);
        if (v.is_array()) {
            json out = json::array();
            for (const auto& item : v) out.push_back(expand(item, index));
            return out;
        }
        if (v.is_object()) {
            json out = json::object();
            for (const auto& [key, item] : v.items())
                if (key != "repeat" && key != "step") out[key] = expand(item, index);
            return out;
        }
        return v;
    }

    // Fills one node from an element whose tokens are already replaced. A field that fails leaves
    // its default or an empty value, and the reading goes on; the recorded error is what makes the
    // file bad.
    UiNode element(const json& v, const std::string& parent) {
        static const std::set<std::string> known = {
            "name",       "active", "anchor",   "offset", "size",   "text",     "fontSize",
            "image",      "fill",   "button",   "arg",    "slider", "onChange", "scrollbar",
            "scrollArea", "panel",  "children", "repeat", "step",   "icon"};
        UiNode node;
        node.name = v["name"].get<std::string>();
        const std::string where = parent.empty() ? node.name : parent + "/" + node.name;
        // A misspelt key such as "fontsize" is reported here; otherwise it would be skipped and
        // the default used without a word.
        for (const auto& [key, value] : v.items())
            if (!known.contains(key)) fail(where, "unknown field \"" + echoed(key) + "\"");
        // operator[] on a const json must not be given a missing key, so each optional field is
        // guarded by contains().
        if (v.contains("active"))
            node.active = in_.flagValue(v["active"], where + ".active").value_or(node.active);
        for (auto [key, target] :
             {std::pair{"anchor", &node.anchor}, std::pair{"offset", &node.offset},
              std::pair{"size", &node.size}}) {
            if (!v.contains(key)) continue;
            // Any one of the three keys gives the element a rectangle; the keys left out keep the
            // defaults in UiNode. The scrollArea check further down relies on this flag, so these
            // keys must be read before it.
            node.hasRect = true;
            if (auto value = vec2(v[key], where + "." + key)) *target = *value;
        }
        if (v.contains("text")) node.text = string(v["text"], where + ".text");
        if (v.contains("fontSize"))
            node.fontSize = number(v["fontSize"], where + ".fontSize", 1, 500).value_or(36.0f);
        if (v.contains("image")) {
            const json& c = v["image"];
            if (!c.is_array() || c.size() != 4 ||
                !std::all_of(c.begin(), c.end(), [](const json& x) {
                    return x.is_number() && x.get<double>() >= 0 && x.get<double>() <= 1;
                }))
                fail(where + ".image", "must be a colour [r, g, b, a], each from 0 to 1");
            else
                node.image = Color{c[0].get<float>(), c[1].get<float>(), c[2].get<float>(),
                                   c[3].get<float>()};
        }
        if (v.contains("fill")) node.fill = number(v["fill"], where + ".fill", 0, 1);
        if (v.contains("icon")) {
            const std::string shape = string(v["icon"], where + ".icon").value_or("");
            node.icon = Icon::shapeNamed(shape);
            // The ok() test keeps a value that isn't text from being reported as an unknown icon
            // as well.
            if (!node.icon && in_.ok())
                fail(where + ".icon",
                     "\"" + echoed(shape) +
                         "\" is not an icon (padlock, playVideo, bus, star, check, "
                         "rain, dry, crash, arrow)");
        }
        if (v.contains("button")) node.button = handler(v["button"], where + ".button");
        if (v.contains("arg")) {
            const json& a = v["arg"];
            std::optional<int> arg;
            // The range is compared as double before get<int>, which would convert a larger number
            // without complaint.
            if (a.is_number_integer() && a.get<double>() >= INT32_MIN &&
                a.get<double>() <= INT32_MAX)
                arg = a.get<int>();
            // Inside a repeat, "arg": "{i}" arrives as text, so copy 3 has "3" here and gets the
            // number 3.
            if (a.is_string()) {
                const std::string digits = a.get<std::string>();
                int parsed = 0;
                const auto [end, ec] =
                    std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
                // The whole text must be used up: "3" passes, while "3x", "+3" and a leftover
                // "{i}" fail.
                if (ec == std::errc() && end == digits.data() + digits.size()) arg = parsed;
            }
            if (!arg) fail(where + ".arg", "must be a whole number");
            node.argument = arg;
        }
        // Needs both button and arg, so it follows them. node.button is set only when its name was
        // found, which means this second lookup succeeds whenever there is a button.
        if (const UiHandler* handler =
                node.button ? UiHandlerTable::find(*node.button, UiController::Menu) : nullptr) {
            // Catches both mismatches: "ChangeBus" without a number, and "GarageButton" with one.
            // If they agree, the range is tested next, so "ChangeBus" accepts 0 and 1 and refuses
            // 2.
            if (handler->takesNumber() != node.argument.has_value())
                fail(where + ".arg", node.argument ? "\"" + *node.button + "\" takes no number"
                                                   : "\"" + *node.button + "\" needs a number");
            else if (node.argument &&
                     (*node.argument < 0 || *node.argument > handler->highestNumber))
                fail(where + ".arg", "must be from 0 to " + std::to_string(handler->highestNumber));
        }
        if (v.contains("slider")) {
            const json& s = v["slider"];
            // [0, 1, 0.5] passes, and so does a value equal to either end. [1, 1, 1] fails, as min
            // must be strictly below max. The three numbers are known to be numeric before they
            // are compared.
            if (!s.is_array() || s.size() != 3 ||
                !std::all_of(s.begin(), s.end(),
                             [](const json& x) { return finiteWithin(x, kMaxCoordinate); }) ||
                s[0].get<double>() >= s[1].get<double>() ||
                s[2].get<double>() < s[0].get<double>() || s[2].get<double>() > s[1].get<double>())
                fail(where + ".slider",
                     "must be [min, max, value] with min below max and the value between them");
            else
                node.slider = {s[0].get<float>(), s[1].get<float>(), s[2].get<float>()};
        }
        if (v.contains("onChange")) node.onChange = handler(v["onChange"], where + ".onChange");
        if (v.contains("scrollArea")) {
            node.scrollArea = string(v["scrollArea"], where + ".scrollArea");
            if (!node.hasRect) fail(where + ".scrollArea", "a scroll area needs a size");
        }
        for (auto [key, flag] :
             {std::pair{"scrollbar", &node.scrollbar}, std::pair{"panel", &node.animator}}) {
            if (v.contains(key)) *flag = in_.flagValue(v[key], where + "." + key).value_or(*flag);
        }
        if (v.contains("children")) {
            if (!v["children"].is_array())
                fail(where + ".children", "must be a list of elements");
            else
                for (const auto& child : v["children"]) nodes(child, where, node.children);
        }
        return node;
    }

    DataReader& in_;
    int elements_ = 0;
};

// Lists a parent before its children and keeps duplicates, which parse needs to see in order to
// report them.
void collectNames(const std::vector<UiNode>& nodes, std::vector<std::string>& names) {
    for (const UiNode& node : nodes) {
        names.push_back(node.name);
        collectNames(node.children, names);
    }
}

// Searches depth first and returns the first match, or null. The pointer leads into the tree and
// is good only while the tree's vectors stay unchanged.
const UiNode* findNode(const std::vector<UiNode>& nodes, const std::string& name) {
    for (const UiNode& node : nodes) {
        if (node.name == name) return &node;
        if (const UiNode* found = findNode(node.children, name)) return found;
    }
    return nullptr;
}

// Every scroll area names a scrollbar of the same tree.
void checkScrollAreas(Reader& reader, const std::vector<UiNode>& root,
                      const std::vector<UiNode>& nodes, const std::string& where) {
    for (const UiNode& node : nodes) {
        const std::string at = where + "/" + node.name;
        if (node.scrollArea) {
            // Searches from the root, not from the current list, so the scrollbar may stand in
            // another branch or later in the file than its area. An element of that name that
            // isn't marked as a scrollbar is refused too.
            const UiNode* bar = findNode(root, *node.scrollArea);
            if (!bar || !bar->scrollbar) {
                // Appended, not added: GCC 12 in Release misreads a text put in front.
                std::string why = "\"";
                (why += echoed(*node.scrollArea)) += "\" is not a scrollbar";
                reader.fail(at + ".scrollArea", why);
            }
        }
        checkScrollAreas(reader, root, node.children, at);
    }
}

// Reads one top-level list. A document that is not an object is reported here as well, because
// contains() is then false. An empty list passes.
std::vector<UiNode> tree(Reader& reader, const json& doc, const char* key) {
    std::vector<UiNode> out;
    if (!doc.contains(key) || !doc[key].is_array()) {
        reader.fail(key, "is missing or not a list of elements");
        return out;
    }
    // The key serves as the parent name, so error paths start with "splash/" or "menu/".
    for (const auto& v : doc[key]) reader.nodes(v, key, out);
    return out;
}

}  // namespace

std::filesystem::path UiLayoutFile::defaultPath() {
    return DataFolder::file("ui.json");
}

UiLayoutFile::Loaded UiLayoutFile::load(const std::filesystem::path& path) {
    return DataReader::load(path, &UiLayoutFile::parse);
}

UiLayoutFile::Loaded UiLayoutFile::parse(std::string_view text, const std::string& fileName) {
    return DataReader::guarded<Loaded>(fileName, [&]() -> Loaded {
        Loaded result;
        DataReader in(fileName, {.numbersNameTheRange = true});
        const json doc = in.parse(text);
        // Has to run before the trees are read: expand, nodes and element call themselves or each
        // other once per level, so this limit is what bounds the stack.
        if (in.ok() && nesting(doc) > kMaxNesting)
            in.fail("", "nests lists and objects deeper than " + std::to_string(kMaxNesting) +
                            " levels");
        // Text that can't be parsed or is nested too deeply gives an empty layout with the
        // message.
        if (!in.ok()) return {{}, in.error()};
        Reader reader(in);
        result.layout.splash = tree(reader, doc, "splash");
        result.layout.menu = tree(reader, doc, "menu");
        if (!doc.contains("scrollValue") || !doc["scrollValue"].is_array() ||
            doc["scrollValue"].size() != kLevels)
            reader.fail("scrollValue", "must be a list of 15 numbers from 0 to 1");
        else
            for (std::size_t i = 0; i < doc["scrollValue"].size(); ++i)
                if (auto v = reader.number(doc["scrollValue"][i],
                                           "scrollValue[" + std::to_string(i) + "]", 0, 1))
                    result.layout.scrollValue.push_back(*v);

        // Each tree is its own root: a splash scroll area can't name a scrollbar in the menu.
        checkScrollAreas(reader, result.layout.splash, result.layout.splash, "splash");
        checkScrollAreas(reader, result.layout.menu, result.layout.menu, "menu");
        // Skipped after a failure, because a walk that was cut short lacks elements that the file
        // may well contain. Only the menu's names must be unique; the splash tree isn't checked
        // for repeats.
        if (reader.ok()) {
            std::vector<std::string> names;
            collectNames(result.layout.menu, names);
            // Serves two checks: insert reports a name already present through `second`, and the
            // finished set then shows which required names are absent.
            std::set<std::string> seen;
            for (const std::string& name : names)
                if (!seen.insert(name).second)
                    reader.fail("menu/" + name, "the name is used twice");
            for (const std::string& name : requiredMenuElements())
                if (!seen.contains(name))
                    reader.fail("menu", "the element \"" + name + "\" is missing");
        }
        // The layout is returned even with an error and may be half filled, so callers must look
        // at `error` before using it.
        result.error = in.error();
        return result;
    });
}

}  // namespace owl
