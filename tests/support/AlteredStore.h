#pragma once
// A profile whose store holds values written straight into it, as only an altered store can
// (`--pref` keeps to each key's range): for runs that show the game copes with them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "store/SqlitePrefBackend.h"
#include "support/OwlrouteRun.h"

namespace owl::test {

inline OwlrouteRun::ProfileSetUp alteredStore(
    std::vector<std::pair<std::string, PrefValue>> values) {
    return [values = std::move(values)](const std::filesystem::path& profile) {
        std::filesystem::create_directories(profile);
        auto opened = SqlitePrefBackend::open(profile);
        for (const auto& [key, value] : values) ASSERT_TRUE(opened.backend->write(key, value));
    };
}

}  // namespace owl::test
