/*
 * Works out what a store must hold after a kill or power cut, and describes how the store found
 * differs. The expectation has three parts: writes that returned, the write or group under way,
 * and writes of a group whose commit had not begun. replay() builds them from the lines
 * RecordingBackend wrote, of() takes the first two ready-made, and problems() compares them with
 * the reopened store.
 */
#include "crash/WriteRecord.h"

#include <fstream>
#include <sstream>
#include <string_view>

namespace owl::test {

namespace {

std::string show(const PrefValue& v) {
    if (std::holds_alternative<int>(v)) return std::to_string(std::get<int>(v));
    std::ostringstream text;
    // Nine digits tell any two floats apart, so a message never shows two different values alike.
    text.precision(9);
    text << std::get<float>(v);
    return text.str();
}

}  // namespace

WriteRecord WriteRecord::replay(const std::filesystem::path& record, const Store& before) {
    WriteRecord result;
    result.kept_ = before;
    // If the file cannot be read the text is empty, and the result is just what was there before.
    std::ifstream in(record, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bool inGroup = false, committing = false;
    std::vector<std::pair<std::string, PrefValue>> group;
    auto keep = [&result](const std::vector<std::pair<std::string, PrefValue>>& writes) {
        for (const auto& [key, value] : writes) result.kept_[key] = value;
        result.returned_ += static_cast<int>(writes.size());
    };
    // A last line without its newline was cut by the kill: it announced nothing.
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::istringstream line(text.substr(start, end - start));
        std::string word;
        line >> word;
        if (word == "intent") {
            std::string type, number, key;
            line >> type >> number >> key;
            const PrefValue value =
                type == "int" ? PrefValue(std::stoi(number)) : PrefValue(std::stof(number));
            if (inGroup)
                group.emplace_back(key, value);
            else
                result.underWay_ = {{key, value}};
        } else if (word == "returned") {
            // Inside a group a returned write promises nothing yet; it counts as kept only at
            // "committed".
            if (!inGroup) keep(result.underWay_);
            if (!inGroup) result.underWay_.clear();
        } else if (word == "refused") {
            // The store did not take it: a lone write or a group being committed left nothing.
            if (!inGroup || committing) result.underWay_.clear();
            // The refused group is over, and its writes never enter kept_.
            if (committing) inGroup = committing = false;
        } else if (word == "group") {
            inGroup = true;
            group.clear();
        } else if (word == "commit") {
            // From here until "committed" the group may be in the store whole or not at all, so a
            // kill in between leaves it under way.
            result.underWay_ = group;
            committing = true;
        } else if (word == "committed") {
            keep(group);
            ++result.groups_;
            result.underWay_.clear();
            inGroup = committing = false;
        }
    }
    // Killed before the commit began: none of these writes may be in the store.
    if (inGroup && !committing) result.uncommitted_ = group;
    return result;
}

WriteRecord WriteRecord::of(Store kept, std::vector<std::pair<std::string, PrefValue>> underWay) {
    WriteRecord result;
    result.kept_ = std::move(kept);
    result.underWay_ = std::move(underWay);
    return result;
}

std::string WriteRecord::problems(const Store& after) const {
    Store whole = kept_;
    // Later writes to a key win, as in the store: a=1 then a=2 under way gives a=2.
    for (const auto& [key, value] : underWay_) whole[key] = value;
    // Just two states are right: nothing under way landed, or all of it did. The rest only finds
    // words for what went wrong.
    if (after == kept_ || (!underWay_.empty() && after == whole)) return {};
    // A key may read as it was kept, or as any write under way left it.
    auto writtenUnderWay = [this](const std::string& key, const PrefValue& value) {
        for (const auto& [k, v] : underWay_)
            if (k == key && v == value) return true;
        return false;
    };
    auto uncommitted = [this](const std::string& key, const PrefValue& value) {
        for (const auto& [k, v] : uncommitted_)
            if (k == key && v == value) return true;
        return false;
    };
    std::string problems;
    // Reports the value itself and returns true, so the callers below add no second message for
    // the same key.
    auto landedEarly = [&](const std::string& key, const PrefValue& value) {
        if (!uncommitted(key, value)) return false;
        problems += "  " + key + " = " + show(value) + " landed before its group's commit\n";
        return true;
    };
    for (const auto& [key, value] : kept_) {
        const auto it = after.find(key);
        if (it == after.end())
            problems += "  " + key + " = " + show(value) + " had returned and is missing\n";
        else if (it->second != value && !writtenUnderWay(key, it->second) &&
                 !landedEarly(key, it->second))
            problems += "  " + key + " reads " + show(it->second) + ", not the " + show(value) +
                        " that had returned\n";
    }
    // The loop above sees only keys that were kept before; this one finds keys that are new in the
    // store.
    for (const auto& [key, value] : after)
        if (!kept_.contains(key) && !writtenUnderWay(key, value) && !landedEarly(key, value))
            problems += "  " + key + " = " + show(value) + " was never written\n";
    // Say a=1 was kept and a group of a=2 and b=3 is under way. A store with a=2 but no b passes
    // both loops, since a=2 is a write under way, yet it matches neither right state.
    if (problems.empty()) {
        // Every difference is a write under way, but the group is not there whole.
        problems = "  the group under way landed in part:";
        for (const auto& [key, value] : underWay_) {
            const auto it = after.find(key);
            const bool there = it != after.end() && it->second == value;
            problems += " " + key + " = " + show(value) + (there ? " (there)" : " (missing)");
        }
        problems += "\n";
    }
    return problems;
}

}  // namespace owl::test
