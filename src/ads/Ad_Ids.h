#pragma once
// The ad settings record: ad unit ids, banner positions and the Nimbo game id. Its values are
// configuration (assets/ads.json), never code.
#include <string>

#include "adnetworks/AdTypes.h"

namespace owl {

struct Ad_Ids {
    std::string admobAppId;     // read by no operation
    std::string admobBannerId;  // read by no operation (the small banner is Nimbo's)
    std::string admobLargeBannerId;
    std::string interstitialMainId;
    std::string interstitialGameId;  // also the rewarded interstitial's
    std::string admobRewardedVideoId;
    AdPosition bannerPosition = AdPosition::Bottom;  // printed in the small-banner line only
    AdPosition largeBannerPosition = AdPosition::Top;
    std::string nimboId;
};

}  // namespace owl
