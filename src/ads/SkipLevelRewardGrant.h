#pragma once
// The driving-scene controller's grant operation for reward 7, as the ad controller reaches
// it. The driving controller registers itself while its scene is loaded; with none registered
// the reward grants nothing.
namespace owl {

class SkipLevelRewardGrant {
public:
    virtual void GiveSkipLevelReward() = 0;

    // The grant of the loaded driving scene; null when none is loaded.
    [[nodiscard]] static SkipLevelRewardGrant* registered() noexcept { return registered_; }
    static void registerGrant(SkipLevelRewardGrant* grant) noexcept { registered_ = grant; }
    // Clears the registration when it is `grant`.
    static void unregisterGrant(const SkipLevelRewardGrant* grant) noexcept {
        if (registered_ == grant) registered_ = nullptr;
    }

protected:
    SkipLevelRewardGrant() = default;
    SkipLevelRewardGrant(const SkipLevelRewardGrant&) = default;
    SkipLevelRewardGrant& operator=(const SkipLevelRewardGrant&) = default;
    // A destroyed implementer is never left registered.
    virtual ~SkipLevelRewardGrant() { unregisterGrant(this); }

private:
    static inline SkipLevelRewardGrant* registered_ = nullptr;
};

}  // namespace owl
