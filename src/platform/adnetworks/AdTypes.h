#pragma once
// The small value types of the two ad SDKs: screen positions, sizes, requests, rewards,
// outcomes, and the names the trace and scripts use for them.
#include <optional>
#include <string>
#include <string_view>

namespace owl {

// The Admob SDK's own set of screen positions.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
[[nodiscard]] std::string_view adPositionName(AdPosition position) noexcept;
[[nodiscard]] std::optional<AdPosition> adPositionFromName(std::string_view name) noexcept;

enum class AdSize { MediumRectangle };

// Which of the game's Admob objects a call concerns; named in trace lines and scripts.
enum class AdmobKind {
    LargeBanner,
    InterstitialMain,
    InterstitialGame,
    InterstitialRewarded,
    RewardedVideo
};
inline constexpr int kAdmobKindCount = 5;
[[nodiscard]] std::string_view admobKindName(AdmobKind kind) noexcept;
[[nodiscard]] std::optional<AdmobKind> admobKindFromName(std::string_view name) noexcept;

// An Admob ad request; the game only ever builds empty ones.
class AdRequest {
  public:
    class Builder {
      public:
        [[nodiscard]] AdRequest build() const { return AdRequest(); }
    };

  private:
    AdRequest() = default;
};

struct AdReward {
    std::string type;
    double amount = 0;
};

// Events of Admob full-screen ads that a script or the simulation can raise.
enum class AdmobEvent { Opening, Started, Rewarded, Closed, LeftApplication };
[[nodiscard]] std::optional<AdmobEvent> admobEventFromName(std::string_view name) noexcept;

enum class NimboShowResult { Failed, Skipped, Finished };
[[nodiscard]] std::optional<NimboShowResult> nimboShowResultFromName(
    std::string_view name) noexcept;

enum class NimboBannerPosition { TopCenter };

}  // namespace owl
