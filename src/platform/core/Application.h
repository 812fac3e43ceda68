#pragma once
// The device as the game sees it: frame-rate target, screen, memory, network, quitting.
namespace owl {

class Trace;

enum class NetworkReachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

class Application {
  public:
    struct Device {
        int screenWidth = 1280;
        int screenHeight = 720;
        int systemMemoryMB = 4096;
        NetworkReachability reachability = NetworkReachability::ViaLocalAreaNetwork;
    };

    Application(Trace& trace, const Device& device);

    // -1 means the platform default (the display's refresh rate).
    [[nodiscard]] int targetFrameRate() const noexcept { return targetFrameRate_; }
    void setTargetFrameRate(int fps);

    [[nodiscard]] int screenWidth() const noexcept { return screenWidth_; }
    [[nodiscard]] int screenHeight() const noexcept { return screenHeight_; }
    [[nodiscard]] bool fullScreen() const noexcept { return fullScreen_; }
    void setResolution(int width, int height, bool fullScreen);
    // The window or device changed size (desktop resize); not a game request, so not traced.
    void setScreenSize(int width, int height) noexcept;

    [[nodiscard]] int systemMemoryMB() const noexcept { return systemMemoryMB_; }

    [[nodiscard]] NetworkReachability reachability() const noexcept { return reachability_; }
    [[nodiscard]] bool reachable() const noexcept {
        return reachability_ != NetworkReachability::NotReachable;
    }
    void setReachability(NetworkReachability reachability) noexcept {
        reachability_ = reachability;
    }

    void quit();
    [[nodiscard]] bool quitRequested() const noexcept { return quitRequested_; }

  private:
    Trace& trace_;
    int targetFrameRate_ = -1;
    int screenWidth_, screenHeight_;
    bool fullScreen_ = false;
    int systemMemoryMB_;
    NetworkReachability reachability_;
    bool quitRequested_ = false;
};

}  // namespace owl
