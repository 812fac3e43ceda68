/*
 * Translates between the ad enums and the names used in scripts and traces. Positions and Admob
 * kinds go both ways through one table each, so the two directions cannot drift apart; events and
 * show results are only parsed. Matching is exact and case-sensitive, and an unknown name gives an
 * empty optional for the caller to handle.
 */
#include "adnetworks/AdTypes.h"

#include <array>
#include <utility>

namespace owl {

namespace {

constexpr std::array<std::pair<AdPosition, std::string_view>, 7> kPositions{{
    {AdPosition::Top, "Top"},
    {AdPosition::Bottom, "Bottom"},
    {AdPosition::TopLeft, "TopLeft"},
    {AdPosition::TopRight, "TopRight"},
    {AdPosition::BottomLeft, "BottomLeft"},
    {AdPosition::BottomRight, "BottomRight"},
    {AdPosition::Center, "Center"},
}};

// Indexed by the enumerator's value, so the order must follow AdmobKind: InterstitialGame is 2 and
// gives "interstitialGame". Reordering one without the other would silently mislabel ads.
constexpr std::array<std::string_view, kAdmobKindCount> kKinds{
    "largeBanner", "interstitialMain", "interstitialGame", "interstitialRewarded", "rewardedVideo"};

}  // namespace

std::string_view adPositionName(AdPosition position) noexcept {
    for (const auto& [value, name] : kPositions)
        if (value == position) return name;
    // Only a value missing from the table gets here.
    return "Bottom";
}

std::optional<AdPosition> adPositionFromName(std::string_view name) noexcept {
    for (const auto& [value, text] : kPositions)
        if (text == name) return value;
    return std::nullopt;
}

std::string_view admobKindName(AdmobKind kind) noexcept {
    // There is no range check; the kind must be one of the declared enumerators.
    return kKinds[static_cast<std::size_t>(kind)];
}

std::optional<AdmobKind> admobKindFromName(std::string_view name) noexcept {
    for (std::size_t i = 0; i < kKinds.size(); ++i)
        if (kKinds[i] == name) return static_cast<AdmobKind>(i);
    return std::nullopt;
}

std::optional<AdmobEvent> admobEventFromName(std::string_view name) noexcept {
    if (name == "opening") return AdmobEvent::Opening;
    if (name == "started") return AdmobEvent::Started;
    if (name == "rewarded") return AdmobEvent::Rewarded;
    if (name == "closed") return AdmobEvent::Closed;
    if (name == "left") return AdmobEvent::LeftApplication;
    return std::nullopt;
}

std::optional<NimboShowResult> nimboShowResultFromName(std::string_view name) noexcept {
    if (name == "finished") return NimboShowResult::Finished;
    if (name == "skipped") return NimboShowResult::Skipped;
    if (name == "failed") return NimboShowResult::Failed;
    return std::nullopt;
}

}  // namespace owl
