#include "scenes/LevelCatalog.h"

#include "scenes/DataReader.h"

namespace owl {

namespace {

using Json = DataReader::Json;

Pose readPose(DataReader& in, const Json& object, const std::string& field, const char* key) {
    Pose pose;
    const Json* value = in.member(object, field, key);
    if (!value) return pose;
    const std::string here = field + "." + key;
    pose.position = in.vec3(*value, here, "position");
    pose.yaw = in.number(*value, here, "yaw", -360.0f, 360.0f, 0.0f);
    return pose;
}

std::vector<Pose> readPoses(DataReader& in, const Json& object, const std::string& field,
                            const char* key) {
    std::vector<Pose> poses;
    const Json& list = in.array(object, field, key, true);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string here = DataReader::at(field + "." + key, i);
        Pose pose;
        pose.position = in.vec3(list[i], here, "position");
        pose.yaw = in.number(list[i], here, "yaw", -360.0f, 360.0f, 0.0f);
        poses.push_back(pose);
    }
    return poses;
}

std::vector<BoxPlacement> readBoxes(DataReader& in, const Json& object, const std::string& field,
                                    const char* key) {
    std::vector<BoxPlacement> boxes;
    const Json& list = in.array(object, field, key, true);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string here = DataReader::at(field + "." + key, i);
        BoxPlacement box;
        box.pose.position = in.vec3(list[i], here, "position");
        box.pose.yaw = in.number(list[i], here, "yaw", -360.0f, 360.0f, 0.0f);
        box.size = in.vec3(list[i], here, "size", Vec3(1.0f));
        if (box.size.x <= 0 || box.size.y <= 0 || box.size.z <= 0)
            in.fail(here + ".size", "every side must be above 0");
        boxes.push_back(box);
    }
    return boxes;
}

std::vector<Vec3> readPoints(DataReader& in, const Json& object, const std::string& field,
                             const char* key) {
    std::vector<Vec3> points;
    const Json& list = in.array(object, field, key, true);
    for (std::size_t i = 0; i < list.size(); ++i)
        points.push_back(in.vec3Value(list[i], DataReader::at(field + "." + key, i)));
    return points;
}

CityPlan readCity(DataReader& in, const Json& root) {
    CityPlan city;
    const Json* value = in.member(root, "", "city");
    if (!value) return city;
    city.blockSize = in.number(*value, "city", "blockSize", 10.0f, 500.0f);
    city.streetWidth = in.number(*value, "city", "streetWidth", 6.0f, 60.0f);
    city.blocksX = in.whole(*value, "city", "blocksX", 1, 40);
    city.blocksZ = in.whole(*value, "city", "blocksZ", 1, 40);
    city.buildingHeight = in.number(*value, "city", "buildingHeight", 3.0f, 300.0f, 24.0f);
    city.buildings = readBoxes(in, *value, "city", "buildings");
    city.lamps = readPoints(in, *value, "city", "lamps");
    return city;
}

LevelPlan readLevel(DataReader& in, const Json& level, const std::string& field) {
    LevelPlan plan;
    plan.story = in.text(level, field, "story");
    // The gauge divides by the allowance: a level must allow at least one hit.
    plan.hitsAllowed = in.whole(level, field, "hitsAllowed", 1, 1000);
    plan.start = readPose(in, level, field, "start");
    plan.resetPoint = readPose(in, level, field, "resetPoint");
    plan.checkpoints = readPoses(in, level, field, "checkpoints");
    if (const Json* finish = in.member(level, field, "finish")) {
        const std::string here = field + ".finish";
        plan.finish.position = in.vec3(*finish, here, "position");
        plan.finish.yaw = in.number(*finish, here, "yaw", -360.0f, 360.0f, 0.0f);
        plan.finishSize = in.vec3(*finish, here, "size", plan.finishSize);
        plan.parking = readPose(in, *finish, here, "parking");
        plan.cutSceneCameras = readPoses(in, *finish, here, "cameras");
    }
    if (const Json* stop = in.member(level, field, "busStop")) {
        const std::string here = field + ".busStop";
        plan.busStop.position = in.vec3(*stop, here, "position");
        plan.busStop.yaw = in.number(*stop, here, "yaw", -360.0f, 360.0f, 0.0f);
        plan.passengers = readPoints(in, *stop, here, "passengers");
    }
    plan.dropOffPoint = in.vec3(level, field, "dropOffPoint");
    plan.obstacles = readBoxes(in, level, field, "obstacles");
    plan.pedestrians = readPoses(in, level, field, "pedestrians");
    plan.traffic = readBoxes(in, level, field, "traffic");
    plan.route = readPoints(in, level, field, "route");
    return plan;
}

}  // namespace

LevelCatalog::Loaded LevelCatalog::parse(const std::string& text, const std::string& fileName) {
    DataReader in(fileName);
    const Json root = in.parse(text);
    Loaded loaded;
    loaded.catalog.city = readCity(in, root);
    const Json& levels = in.array(root, "", "levels");
    if (in.ok() && levels.size() != kLevelCount)
        in.fail("levels", "must list " + std::to_string(kLevelCount) + " levels (lists " +
                              std::to_string(levels.size()) + ")");
    for (std::size_t i = 0; i < levels.size() && in.ok(); ++i)
        loaded.catalog.levels.push_back(readLevel(in, levels[i], DataReader::at("levels", i)));
    if (!in.ok()) {
        loaded.catalog = {};
        loaded.error = in.error();
    }
    return loaded;
}

LevelCatalog::Loaded LevelCatalog::load(const std::filesystem::path& path) {
    DataReader in(path.string());
    const std::string text = in.readText(path.string());
    if (!in.ok()) return {{}, in.error()};
    return parse(text, path.string());
}

std::filesystem::path LevelCatalog::defaultPath() {
    return std::filesystem::path(OWL_ASSETS_DIR) / "levels.json";
}

}  // namespace owl
