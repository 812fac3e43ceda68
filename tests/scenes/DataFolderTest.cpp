// Where the game finds its data: the override, the installed folder beside the executable, and
// the source tree only for a game run from its build tree.
#include <gtest/gtest.h>

#include <fstream>

#include "scenes/DataFolder.h"
#include "support/TempDir.h"

namespace owl {
namespace {

std::filesystem::path dataIn(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / DataFolder::kMarkerFile) << "{}";
    return folder;
}

TEST(DataFolderTest, EachPlaceIsTakenInItsTurnAndNoneIsOneClearLine) {
    test::TempDir dir;
    const auto installedExe = dir / "usr/bin/owlroute";
    const auto installedData = dataIn(dir / "usr/share/owlroute");
    const auto buildTree = dir / "build";
    const auto buildExe = buildTree / "owlroute";
    const auto sourceAssets = dataIn(dir / "src/assets");
    const auto chosen = dataIn(dir / "chosen");
    const struct {
        std::optional<std::string> override;
        std::filesystem::path executable;
        std::filesystem::path expected;  // empty: refused
        std::string error;
    } cases[] = {
        {std::nullopt, installedExe, installedData, ""},
        {chosen.string(), installedExe, chosen, ""},
        {std::string(), installedExe, installedData, ""},  // set but empty: as if unset
        {std::nullopt, buildExe, sourceAssets, ""},
        // Copied out of the build tree, the game does not reach back into the sources.
        {std::nullopt, dir / "elsewhere/owlroute", {}, "set OWLROUTE_DATA_DIR to the folder"},
        {(dir / "nothing").string(), installedExe, {}, "OWLROUTE_DATA_DIR is "},
        {std::nullopt, {}, {}, "cannot find the game's data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.executable.string() + " " + c.override.value_or("(unset)"));
        const auto found = DataFolder::locate(c.override, c.executable, buildTree, sourceAssets);
        EXPECT_EQ(found.folder, c.expected);
        EXPECT_EQ(found.error.empty(), c.error.empty()) << found.error;
        EXPECT_NE(found.error.find(c.error), std::string::npos) << found.error;
        EXPECT_EQ(found.error.find('\n'), std::string::npos);
    }
}

}  // namespace
}  // namespace owl
