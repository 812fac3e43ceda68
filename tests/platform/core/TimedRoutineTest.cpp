// Routines that await routines: the same steps on the same frames as the body written inline,
// and one component's end ends the whole chain.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "support/TestEngine.h"

namespace owl {
namespace {

using test::TestEngine;

// Which step ran on which frame.
struct Log {
    // Must be set before the first mark, which reads the frame count through it; the tests do so
    // while the scene is being built.
    Engine* engine = nullptr;
    std::vector<std::string> steps;
    void mark(const std::string& step) {
        steps.push_back(step + "@" + std::to_string(engine->time().frameCount()));
    }
};

// Runs one routine from its start.
class Script : public ComponentOf<Script> {
  public:
    // Takes a function that makes the routine, not the routine itself, so that nothing is created
    // until onStart.
    explicit Script(std::function<TimedRoutine()> make) : make_(std::move(make)) {}
    void onStart() override { startRoutine(make_()); }

  private:
    std::function<TimedRoutine()> make_;
};

// The name is taken by value so that the routine's frame owns a copy, which stays valid across the
// waits after the caller's string is gone.
TimedRoutine fadeSteps(Log& log, std::string name, int count) {
    for (int i = 0; i < count; ++i) {
        log.mark(name + std::to_string(i));
        // No wait follows the last step, so the routine ends in the frame of its last mark: a
        // count of 3 waits twice.
        if (i + 1 < count) co_await waitGameSeconds(0.05);
    }
}

TimedRoutine instant(Log& log) {
    log.mark("instant");
    // Makes this a coroutine although it never waits, which covers awaiting a routine that ends at
    // once.
    co_return;
}

TimedRoutine middle(Log& log) {
    log.mark("middle");
    co_await fadeSteps(log, "deep", 2);
    // Mixes a real-time wait with the game-time one inside fadeSteps, so both clocks are used
    // below the outer routine.
    co_await waitRealSeconds(0.1);
    co_await instant(log);
    log.mark("middleEnd");
}

TimedRoutine awaitsOne(Log& log) {
    log.mark("a");
    co_await fadeSteps(log, "in", 3);
    log.mark("b");
    co_await nextFrame();
    log.mark("c");
}
TimedRoutine awaitsOneInline(Log& log) {
    log.mark("a");
    log.mark("in0");
    co_await waitGameSeconds(0.05);
    log.mark("in1");
    co_await waitGameSeconds(0.05);
    // This and the next mark share a frame, since fadeSteps does not wait after its last step.
    log.mark("in2");
    log.mark("b");
    co_await nextFrame();
    log.mark("c");
}

TimedRoutine twoDeep(Log& log) {
    co_await middle(log);
    log.mark("b");
    co_await waitGameSeconds(0.05);
    co_await middle(log);
}
TimedRoutine twoDeepInline(Log& log) {
    for (int round = 0; round < 2; ++round) {
        // Stands for what twoDeep does between its two calls of middle.
        if (round == 1) {
            log.mark("b");
            co_await waitGameSeconds(0.05);
        }
        log.mark("middle");
        log.mark("deep0");
        co_await waitGameSeconds(0.05);
        log.mark("deep1");
        co_await waitRealSeconds(0.1);
        log.mark("instant");
        log.mark("middleEnd");
    }
}

TimedRoutine endsWithoutWaiting(Log& log) {
    co_await instant(log);
    co_await instant(log);
    log.mark("b");
    co_await nextFrame();
    // Awaited last, after a real wait, so the outer routine resumes and ends in the same frame.
    co_await instant(log);
}
TimedRoutine endsWithoutWaitingInline(Log& log) {
    log.mark("instant");
    log.mark("instant");
    log.mark("b");
    co_await nextFrame();
    log.mark("instant");
}

// Runs one routine (beside a plain one started before it, which must keep its place) for two
// seconds and returns what ran when.
std::vector<std::string> run(TimedRoutine (*routine)(Log&)) {
    // Declared before the engine so that it is destroyed after it; the routines hold references to
    // it.
    Log log;
    TestEngine engine({{0, [&](Engine& e) {
                            log.engine = &e;
                            // Created first so that it starts first and, on frames where both
                            // routines run, logs ahead of the one under test.
                            e.createObject("first").addComponent<Script>(
                                [&] { return fadeSteps(log, "first", 4); });
                            e.createObject("script").addComponent<Script>(
                                [&] { return routine(log); });
                        }}});
    engine->startScene(0);
    // Ample time: the longest case, twoDeep, waits 0.35 s in all, so no routine may still be
    // running afterwards.
    engine.seconds(2.0);
    EXPECT_EQ(engine->runningRoutines(), 0u);
    return log.steps;
}

TEST(TimedRoutineTest, AnAwaitedRoutineRunsOnTheFramesItsInlineBodyWould) {
    struct Case {
        const char* name;
        TimedRoutine (*awaiting)(Log&);
        TimedRoutine (*written)(Log&);
    };
    const Case cases[] = {
        {"awaits a routine that waits", awaitsOne, awaitsOneInline},
        {"nested two deep", twoDeep, twoDeepInline},
        {"awaits routines that end without waiting", endsWithoutWaiting, endsWithoutWaitingInline},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> inlined = run(c.written);
        // The plain routine alone logs four steps, so more than four proves that the routine under
        // test logged something too.
        ASSERT_GT(inlined.size(), 4u);
        // The frame numbers are part of the strings, so a step that runs one frame late fails even
        // if the order is right.
        EXPECT_EQ(run(c.awaiting), inlined);
    }
    // The inner routine runs at once up to its first wait; the outer goes on in the frame the
    // inner ends, after the routine started before it.
    EXPECT_EQ(run(awaitsOne),
              (std::vector<std::string>{"first0@1", "a@1", "in0@1", "first1@4", "in1@4", "first2@7",
                                        "in2@7", "b@7", "c@8", "first3@10"}));
}

// Records when a routine's frame goes away.
struct Ended {
    std::vector<std::string>* ended;
    std::string name;
    // Runs when the routine's frame is destroyed, whether the body finished or was cut off at a
    // wait.
    ~Ended() { ended->push_back(name); }
};

TimedRoutine innerHolding(Log& log, std::vector<std::string>& ended) {
    Ended guard{&ended, "inner"};
    log.mark("inner");
    co_await waitGameSeconds(1.0);
    log.mark("innerAfter");
}
TimedRoutine outerHolding(Log& log, std::vector<std::string>& ended) {
    Ended guard{&ended, "outer"};
    co_await innerHolding(log, ended);
    log.mark("outerAfter");
}

TEST(TimedRoutineTest, DestroyingTheOwnerMidAwaitEndsTheWholeChain) {
    // The log and the list are declared before the engine because the routines and their guards
    // write to them until their frames are gone.
    Log log;
    std::vector<std::string> ended;
    Script* script = nullptr;
    TestEngine engine({{0, [&](Engine& e) {
                            log.engine = &e;
                            script = &e.createObject("script").addComponent<Script>(
                                [&] { return outerHolding(log, ended); });
                        }}});
    engine->startScene(0);
    engine.frames(10);
    // The outer routine and the inner one it awaits count as one running routine.
    EXPECT_EQ(engine->runningRoutines(), 1u);
    EXPECT_TRUE(ended.empty());
    // Ten frames are about a sixth of a second, so the inner routine is still in its one-second
    // wait here. The destroy takes effect at the end of the next frame.
    engine->destroy(script->object());
    engine.frames(1);
    EXPECT_EQ(engine->runningRoutines(), 0u);
    // The inner frame goes first, then the outer one that was awaiting it.
    EXPECT_EQ(ended, (std::vector<std::string>{"inner", "outer"}));
    // Runs well past the one-second wait: a routine that had survived would log innerAfter and
    // outerAfter.
    engine.seconds(2.0);
    EXPECT_EQ(log.steps, std::vector<std::string>{"inner@1"});
}

}  // namespace
}  // namespace owl
