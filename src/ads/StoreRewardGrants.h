#pragma once
// The menu controller's grant operations for rewards 1 to 6, as the ad controller reaches
// them. The menu controller registers itself while its scene is loaded; with none registered
// those rewards grant nothing.
namespace owl {

class StoreRewardGrants {
public:
    virtual void GiveUnlockFullGameReward() = 0;
    virtual void GiveRemoveAdsReward() = 0;
    virtual void GiveUnlockAllLevelsReward() = 0;
    virtual void GiveUnlockBus2Reward() = 0;
    virtual void GiveUnlockBus3Reward() = 0;
    virtual void GiveUpgradeBusReward() = 0;

    // The grants of the loaded menu scene; null when none is loaded.
    [[nodiscard]] static StoreRewardGrants* registered() noexcept { return registered_; }
    static void registerGrants(StoreRewardGrants* grants) noexcept { registered_ = grants; }
    // Clears the registration when it is `grants`.
    static void unregisterGrants(const StoreRewardGrants* grants) noexcept {
        if (registered_ == grants) registered_ = nullptr;
    }

protected:
    StoreRewardGrants() = default;
    StoreRewardGrants(const StoreRewardGrants&) = default;
    StoreRewardGrants& operator=(const StoreRewardGrants&) = default;
    // A destroyed implementer is never left registered.
    virtual ~StoreRewardGrants() { unregisterGrants(this); }

private:
    static inline StoreRewardGrants* registered_ = nullptr;
};

}  // namespace owl
