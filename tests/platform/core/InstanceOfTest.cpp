// `Kind::instance` is held by each engine: two engines in one process each see their own.
#include <gtest/gtest.h>

#include "core/Engine.h"
#include "core/EngineConfig.h"
#include "core/InstanceOf.h"
#include "core/SceneObject.h"

namespace owl {
namespace {

class Conductor : public ComponentOf<Conductor>, public InstanceOf<Conductor> {
  public:
    ~Conductor() override {
        if (instance == this) instance = nullptr;
    }
    void onLoad() override { instance = this; }
};

std::unique_ptr<Engine> engineWithConductor(Conductor** made) {
    EngineConfig config;
    config.scenes.add(
        0, [made](Engine& e) { *made = &e.createObject("conductor").addComponent<Conductor>(); });
    auto engine = std::make_unique<Engine>(std::move(config));
    engine->startScene(0);
    return engine;
}

TEST(InstanceOfTest, TwoEnginesInOneProcessEachSeeTheirOwnInstance) {
    Conductor* first = nullptr;
    Conductor* second = nullptr;
    auto a = engineWithConductor(&first);
    auto b = engineWithConductor(&second);
    ASSERT_NE(first, second);

    a->frame();
    EXPECT_EQ(Conductor::instance, first);
    b->frame();
    EXPECT_EQ(Conductor::instance, second);

    // One engine's instance going away leaves the other's in place.
    a->destroy(first->object());
    a->frame();
    EXPECT_EQ(Conductor::instance, nullptr);
    b->frame();
    EXPECT_EQ(Conductor::instance, second);
    a.reset();
    b->frame();
    EXPECT_EQ(Conductor::instance, second);
}

}  // namespace
}  // namespace owl
