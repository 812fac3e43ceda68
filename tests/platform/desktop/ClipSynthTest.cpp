// The synthesized sounds: every clip a source can name is audible, and the bus's gear shift and
// crash have sounds of their own, short and unlike the level-fail jingle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "core/EngineConfig.h"
#include "core/SceneObject.h"
#include "desktop/ClipSynth.h"
#include "physics/VehicleController.h"
#include "shell/GameTags.h"

namespace owl {
namespace {

using desktop::Clip;
using desktop::ClipSynth;

float peak(const Clip& clip) {
    float most = 0;
    for (float s : clip.samples) most = std::max(most, std::abs(s));
    return most;
}

double seconds(const Clip& clip) {
    return static_cast<double>(clip.samples.size()) / ClipSynth::kSampleRate;
}

TEST(ClipSynthTest, EveryClipIsAudibleAndWithinRange) {
    EXPECT_TRUE(ClipSynth::synthesize(SoundClip::None).samples.empty());
    for (int i = static_cast<int>(SoundClip::Music); i <= static_cast<int>(SoundClip::Crash); ++i) {
        SCOPED_TRACE(i);
        const Clip clip = ClipSynth::synthesize(static_cast<SoundClip>(i));
        EXPECT_GT(peak(clip), 0.1f);
        EXPECT_LE(peak(clip), 1.0f);
    }
}

TEST(ClipSynthTest, TheBusShiftsGearsAndCrashesWithSoundsOfTheirOwn) {
    EngineConfig config;
    config.scenes.add(0, [](Engine&) {});
    Engine engine(std::move(config));
    engine.startScene(0);
    SceneObject& bus = engine.createObject("Bus");
    const VehicleController& vehicle = VehicleController::assemble(bus, {}, tag::bus());
    ASSERT_EQ(vehicle.gearShiftSound->clip(), SoundClip::GearShift);
    ASSERT_EQ(vehicle.crashSound->clip(), SoundClip::Crash);

    const Clip gear = ClipSynth::synthesize(vehicle.gearShiftSound->clip());
    const Clip crash = ClipSynth::synthesize(vehicle.crashSound->clip());
    const Clip fail = ClipSynth::synthesize(SoundClip::FailJingle);
    // One-shot noises, over well before the next shift or hit.
    EXPECT_LT(seconds(gear), 0.3);
    EXPECT_LT(seconds(crash), 1.0);
    EXPECT_GT(peak(gear), 0.1f);
    EXPECT_GT(peak(crash), 0.1f);
    EXPECT_NE(gear.samples, crash.samples);
    EXPECT_NE(crash.samples, fail.samples);
    EXPECT_NE(gear.samples, fail.samples);
}

}  // namespace
}  // namespace owl
