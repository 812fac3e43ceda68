#pragma once
// Random play as script commands, shared by the crash-safety and soak programs: presses of the
// menu's and the level's buttons, slider moves, network flips and driving.
#include <random>
#include <string>
#include <vector>

namespace owl::test {

class RandomPlay {
  public:
    explicit RandomPlay(unsigned seed) : rng_(seed) {}

    int number(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    double real(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng_);
    }
    bool chance(double p) { return real(0, 1) < p; }
    std::mt19937& engine() { return rng_; }

    // How the bus gets through a level. The one place to switch to the autopilot once the
    // program has it ("autopilot on"); until then random driving and teleports reach the
    // outcomes: a hit, a checkpoint, the finish.
    std::string levelDriving() {
        switch (number(0, 4)) {
            case 0:
                return "teleport finish";
            case 1:
                return "teleport checkpoint " + std::to_string(number(0, 1));
            case 2:
                return "teleport obstacle " + std::to_string(number(0, 1));
            default:
                return "drive " + std::to_string(real(-1, 1)) + " " + std::to_string(real(-1, 1)) +
                       " " + std::to_string(real(0.2, 4));
        }
    }

    // One command of play through the menus and a level; never one that quits the game.
    std::string command() {
        static const std::vector<std::string> presses = {"StoreButton",
                                                         "UnlockFullGame",
                                                         "RemoveAds",
                                                         "UnlockAllLevels",
                                                         "UnlockBus2",
                                                         "UnlockBus3",
                                                         "UpgradeBus",
                                                         "GarageButton",
                                                         "ChangeBus 0",
                                                         "ChangeBus 1",
                                                         "GarageMenuBackButton",
                                                         "StoreMenuBackButton",
                                                         "SelectLevelButton",
                                                         "LevelMenuBackButton",
                                                         "SettingsButton",
                                                         "SettingsMenuBackButton",
                                                         "SettingsMeunResetButton",
                                                         "ConnectivityMenuOkButton",
                                                         "PauseButton",
                                                         "ResumeButton",
                                                         "HomeButton",
                                                         "NextLevelButton",
                                                         "ReplayButton",
                                                         "SkipLevelButton",
                                                         "RespawnBus",
                                                         "ConnectivityOkButton"};
        switch (number(0, 9)) {
            case 0:
            case 1:
            case 2:
                return "click " + presses[static_cast<std::size_t>(
                                      number(0, static_cast<int>(presses.size()) - 1))];
            case 3:
                return "click LevelMenuNextButton " + std::to_string(number(0, 2));
            case 4:
                return "wait " + std::to_string(real(0.1, 6));
            case 5:
                return "slide " + std::string(chance(0.5) ? "SFXSlider " : "musicSlider ") +
                       std::to_string(real(-0.2, 1.2));
            case 6:
                return std::string("network ") + (chance(0.8) ? "online" : "offline");
            default:
                return levelDriving();
        }
    }

  private:
    std::mt19937 rng_;
};

}  // namespace owl::test
