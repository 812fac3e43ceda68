#pragma once
// An Admob banner view: created for an ad unit id, a size and a screen position; loaded, shown,
// hidden, moved and destroyed by the game. Nothing observes whether it loaded.
#include <string>

#include "adnetworks/AdTypes.h"

namespace owl {

struct AdSdkContext;

class AdmobBannerView {
  public:
    AdmobBannerView(AdSdkContext& context, AdmobKind kind, std::string unitId, AdSize size,
                    AdPosition position);
    AdmobBannerView(const AdmobBannerView&) = delete;
    AdmobBannerView& operator=(const AdmobBannerView&) = delete;

    void loadAd(const AdRequest& request);
    void show();
    void hide();
    void destroy();
    void setPosition(AdPosition position);

    [[nodiscard]] const std::string& unitId() const noexcept { return unitId_; }
    [[nodiscard]] AdPosition position() const noexcept { return position_; }
    [[nodiscard]] AdSize size() const noexcept { return size_; }
    [[nodiscard]] bool visible() const noexcept { return visible_; }
    [[nodiscard]] bool destroyed() const noexcept { return destroyed_; }

  private:
    void traceCall(std::string_view op, bool withPosition = false);

    AdSdkContext& context_;
    AdmobKind kind_;
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    bool visible_ = false;
    bool destroyed_ = false;
};

}  // namespace owl
