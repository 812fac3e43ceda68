/*
 * Implements the script's teleport command in two stages. checkTeleportArguments() judges the form
 * of a line without needing a level, and the handler set by addTeleportCommand() looks the target
 * up in the level being played when the command runs. The handler then works out a point in front
 * of the target and hands it to the vehicle with a goal and a speed; failures go to the runner as
 * error texts.
 */
#include "app/TeleportCommand.h"

#include <charconv>

#include "app/ScenarioRunner.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "driving/GameplayManager.h"
#include "physics/VehicleController.h"

namespace owl {

namespace {

// Gap between the bus's front and the target, and the speed it arrives with.
constexpr float kGap = 3.0f;
// Must stay above zero, or the bus would not roll on to the target.
constexpr float kSpeed = 5.0f;

// True only if the whole text is a number that fits: "3" passes, while "", "-1", "3a" and an
// overflowing number fail.
bool parseIndex(const std::string& text, std::size_t& index) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), index);
    return ec == std::errc() && end == text.data() + text.size();
}

// The target object, or an error text.
SceneObject* resolve(const GameplayManager& manager, const std::vector<std::string>& args,
                     std::string& problem) {
    // Expects arguments that checkTeleportArguments() has accepted: args[1] is read unchecked, and
    // any word left after the first tests is taken as an obstacle.
    SceneObject* level = manager.currentLevelObject();
    if (!level) {
        problem = "no level is being played";
        return nullptr;
    }
    if (args[0] == "reset") return manager.respawnTransform;
    if (args[0] == "finish") return level->childNamed("finish");
    const SceneObject* list =
        level->childNamed(args[0] == "checkpoint" ? "checkpoints" : "obstacles");
    std::size_t index = 0;
    parseIndex(args[1], index);
    // Indexes count from 0, so "checkpoint 0" is the list's first child, while the level in the
    // error text counts from 1.
    SceneObject* target = list ? list->child(index) : nullptr;
    if (!target)
        problem = "level " + std::to_string(manager.currentLevel + 1) + " has no " + args[0] + " " +
                  args[1];
    return target;
}

}  // namespace

// Needs at least one argument, as args[0] is read straight away.
std::string checkTeleportArguments(const std::vector<std::string>& args) {
    const std::string& what = args[0];
    std::size_t index = 0;
    if (what == "finish" || what == "reset")
        return args.size() == 1 ? "" : what + " takes no number";
    if (what == "checkpoint" || what == "obstacle")
        return args.size() == 2 && parseIndex(args[1], index) ? ""
                                                              : what + " needs a number N >= 0";
    return "TARGET must be checkpoint N, finish, reset or obstacle N";
}

void addTeleportCommand(ScenarioRunner& runner) {
    runner.setCommand("teleport", [&runner](const ScriptCommand& command) {
        // Each step depends on the one before, so a missing manager, bus or vehicle all end in the
        // same "no bus to teleport" error.
        const GameplayManager* manager = GameplayManager::instance;
        SceneObject* bus = manager ? manager->spawnedBus : nullptr;
        auto* vehicle = bus ? bus->getComponent<VehicleController>() : nullptr;
        std::string problem = vehicle ? "" : "no bus to teleport";
        SceneObject* target = vehicle ? resolve(*manager, command.args, problem) : nullptr;
        if (!target) {
            runner.reportError("teleport: " + problem);
            return;
        }
        // Approach along the route: from the level's start point towards the target, or along
        // the target's own heading when it stands at the start.
        const Vec3 goal = target->position();
        Vec3 along = goal - manager->currentLevelObject()->child(1)->position();
        along.y = 0;
        // Under one metre the direction would be unreliable, and normalizing a zero vector gives
        // no valid result.
        if (glm::length(along) < 1.0f) along = target->forward();
        // Flattened again, because the target's forward may point up or down.
        along.y = 0;
        along = glm::normalize(along);
        // For a bus 10 long this is 5 + 3 = 8: with the start at z = 0 and the goal at z = 100,
        // the bus is placed at z = 92.
        const float back = vehicle->definition.size.z * 0.5f + kGap;
        const Vec3 from(goal.x - along.x * back, goal.y, goal.z - along.z * back);
        vehicle->teleport(from, goal, kSpeed);
    });
}

}  // namespace owl
