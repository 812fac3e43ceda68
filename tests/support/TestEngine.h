#pragma once
// A small engine for tests: scenes given as lambdas, the trace collected in memory as data.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Application.h"
#include "core/Engine.h"
#include "core/EngineConfig.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/Trace.h"
#include "shell/GameServices.h"
#include "support/TraceQuery.h"

namespace owl::test {

class TestEngine {
  public:
    // `drawsPicture` false: a run without a window, as headless.
    explicit TestEngine(std::map<int, std::function<void(Engine&)>> scenes,
                        Application::Device device = {}, bool drawsPicture = true) {
        EngineConfig config;
        config.device = device;
        config.drawsPicture = drawsPicture;
        for (auto& [index, build] : scenes) config.scenes.add(index, build);
        engine = std::make_unique<Engine>(std::move(config));
        registerGameServices(*engine, {});
        engine->trace().setListener([this](const std::string& line) { trace.add(line); });
    }
    Engine& operator*() { return *engine; }
    Engine* operator->() { return engine.get(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame();
    }
    void seconds(double s) {
        const double target = engine->time().gameTime() + s;
        while (engine->time().gameTime() + 1e-9 < target) engine->frame();
    }
    std::unique_ptr<Engine> engine;
    // Everything traced so far; a test may clear it to look only at what follows.
    ParsedTrace trace;
};

}  // namespace owl::test
