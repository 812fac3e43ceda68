/*
 * Turns down screenshot requests with a reason the caller can show.
 */
#include "app/HeadlessPlatform.h"

namespace owl {

bool HeadlessPlatform::requestScreenshot(const std::string&, std::string& reason) {
    reason = "there is no window in a headless run";
    return false;
}

}  // namespace owl
