#pragma once
// The desktop's video and input system for the length of a run: started once before the window
// opens and shut down after it closes.
#include <string>

namespace owl::desktop {

class DesktopSession {
  public:
    DesktopSession();
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    [[nodiscard]] bool ok() const noexcept { return ok_; }
    [[nodiscard]] const std::string& error() const noexcept { return error_; }

  private:
    bool ok_ = false;
    std::string error_;
};

}  // namespace owl::desktop
