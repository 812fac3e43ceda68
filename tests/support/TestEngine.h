#pragma once
// A small engine for tests: scenes given as lambdas, the trace collected in memory.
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

namespace owl::test {

class TestEngine {
  public:
    explicit TestEngine(std::map<int, std::function<void(Engine&)>> scenes,
                        Application::Device device = {}) {
        EngineConfig config;
        config.device = device;
        for (auto& [index, build] : scenes) config.scenes.add(index, build);
        engine = std::make_unique<Engine>(std::move(config));
        registerGameServices(*engine, {});
        engine->trace().setListener([this](const std::string& line) { lines.push_back(line); });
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
    // Trace lines containing every one of the fragments.
    [[nodiscard]] std::vector<std::string> linesWith(
        std::initializer_list<std::string> parts) const {
        std::vector<std::string> found;
        for (const auto& line : lines) {
            bool all = true;
            for (const auto& p : parts) all = all && line.find(p) != std::string::npos;
            if (all) found.push_back(line);
        }
        return found;
    }

    std::unique_ptr<Engine> engine;
    std::vector<std::string> lines;
};

}  // namespace owl::test
