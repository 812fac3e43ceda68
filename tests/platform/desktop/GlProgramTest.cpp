// Every program the renderer can draw with compiles and links on the driver, including those
// drawn only in rain, after a knock or with a given number of lights near a shape: programs are
// built the first time they are drawn with, so a fault in a rare one would otherwise show only
// when a player met it.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "desktop/CityShaders.h"
#include "desktop/DesktopSession.h"
#include "desktop/DesktopWindow.h"
#include "desktop/EffectShaders.h"
#include "desktop/GlProgram.h"
#include "desktop/SceneShaders.h"
#include "render/ShapeBatches.h"

namespace owl {
namespace {

using desktop::GlProgram;

struct Sources {
    std::string name, vertex, fragment;
};

std::vector<Sources> everyProgram() {
    using desktop::CityShaders;
    using desktop::EffectLook;
    using desktop::EffectShaders;
    using desktop::SceneShaders;
    std::vector<Sources> all = {
        {"depth", SceneShaders::depthVertex, SceneShaders::depthFragment},
        {"sky", SceneShaders::skyVertex, SceneShaders::skyFragment},
        {"stars", SceneShaders::starVertex, SceneShaders::starFragment},
        {"shadow", SceneShaders::shadowVertex(), SceneShaders::shadowFragment},
        {"rain", SceneShaders::rainVertex, SceneShaders::rainFragment},
        {"upscale", SceneShaders::upscaleVertex, SceneShaders::upscaleFragment},
    };
    for (const auto& [look, name] : {std::pair{EffectLook::Streak, "streak"},
                                     {EffectLook::Ring, "ring"},
                                     {EffectLook::Spark, "spark"},
                                     {EffectLook::Glow, "glow"}})
        all.push_back({name, EffectShaders::vertex(), EffectShaders::fragment(look)});
    for (int lights = 0; lights < ShapeBatches::kLightCounts; ++lights) {
        const std::string count = " with " + std::to_string(lights) + " lights";
        for (const auto& [surface, name] : {std::pair{Surface::Plain, "plain"},
                                            {Surface::Facade, "facade"},
                                            {Surface::WetRoad, "wet road"}})
            all.push_back({name + count, SceneShaders::shapeVertex(surface),
                           SceneShaders::shapeFragment(surface, lights)});
        all.push_back(
            {"baked city" + count, CityShaders::vertex(lights), CityShaders::fragment(lights)});
    }
    return all;
}

TEST(GlProgram, EveryProgramTheRendererDrawsWithBuildsAndABrokenOneFailsWhenFirstUsed) {
    desktop::DesktopSession session;
    desktop::DesktopWindow window({320, 180, false, false, "Owl Route", {}, 0});
    if (!window.open()) GTEST_SKIP() << "no window: " << window.error();
    for (const Sources& sources : everyProgram()) {
        SCOPED_TRACE(sources.name);
        GlProgram program(sources.vertex, sources.fragment);
        EXPECT_NE(program.built(), 0u);
    }
    // Made without complaint; the driver's log comes with the first use.
    GlProgram broken(desktop::SceneShaders::skyVertex,
                     "#version 330 core\nvoid main() { nonsense; }\n");
    try {
        broken.use();
        ADD_FAILURE() << "a shader that does not compile was used";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("does not compile"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace owl
