/*
 * Turns level file text into a record and back. FromJson parses without exceptions, then pulls
 * members one by one through a Reader that checks presence and type and throws LevelFileError at
 * the first mismatch, so a caller gets a complete record or none. ToJson writes the same keys in
 * the same order through overloads of Write. The key strings appear once in each direction and
 * must stay equal for a written file to be read again.
 */
#include "game/level/LevelDataSO.h"

#include <nlohmann/json.hpp>

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// Keeps references to the parsed root and the file name, so both must outlive it; FromJson holds
// the root in a local for that reason. Helpers take a path beside the value purely to build error
// messages.
class Reader {
public:
    Reader(const json& root, const std::string& fileName) : root_(root), file_(fileName) {}

    // Marked noreturn because the callers go straight on to use the value they have just checked.
    [[noreturn]] void Fail(const std::string& member, const std::string& what) const {
        throw LevelFileError(file_ + ": member \"" + member + "\" " + what);
    }

    // The reference points into the parsed tree, so nothing is copied and it lasts as long as the
    // root does. The key does the lookup, while the path is what the error shows.
    const json& Member(const json& obj, const char* key, const std::string& path) const {
        auto it = obj.find(key);
        if (it == obj.end()) Fail(path, "is missing");
        return *it;
    }

    // Takes whole and fractional JSON numbers alike, so 3 and 3.0 both give 3.0f.
    float Number(const json& obj, const char* key, const std::string& path) const {
        const json& v = Member(obj, key, path);
        if (!v.is_number()) Fail(path, "must be a number");
        return v.get<float>();
    }

    // Stricter than Number: 3 passes, but 3.0 is a floating value to the JSON library and is
    // refused.
    int Int(const char* key) const {
        const json& v = Member(root_, key, key);
        if (!v.is_number_integer()) Fail(key, "must be an integer");
        return v.get<int>();
    }

    qe::Vec2 Vec2Of(const json& v, const std::string& path) const {
        if (!v.is_object()) Fail(path, "must be an object with x and y");
        return {Number(v, "x", path + ".x"), Number(v, "y", path + ".y")};
    }
    // The path grows on the way down, so a wrong z in the third point of a list is reported as
    // carMidDownList[2].z.
    qe::Vec3 Vec3Of(const json& v, const std::string& path) const {
        if (!v.is_object()) Fail(path, "must be an object with x, y and z");
        return {Number(v, "x", path + ".x"), Number(v, "y", path + ".y"), Number(v, "z", path + ".z")};
    }
    qe::Vec4 Vec4Of(const json& v, const std::string& path) const {
        if (!v.is_object()) Fail(path, "must be an object with x, y, z and w");
        return {Number(v, "x", path + ".x"), Number(v, "y", path + ".y"), Number(v, "z", path + ".z"),
                Number(v, "w", path + ".w")};
    }

    // For members of the root the key is the whole path, hence it is passed twice.
    qe::Vec2 Vec2(const char* key) const { return Vec2Of(Member(root_, key, key), key); }
    qe::Vec3 Vec3(const char* key) const { return Vec3Of(Member(root_, key, key), key); }
    qe::Vec4 Vec4(const char* key) const { return Vec4Of(Member(root_, key, key), key); }

    std::vector<qe::Vec3> PointsOf(const json& v, const std::string& path) const {
        if (!v.is_array()) Fail(path, "must be a list of points");
        std::vector<qe::Vec3> out;
        out.reserve(v.size());
        for (size_t i = 0; i < v.size(); ++i)
            out.push_back(Vec3Of(v[i], path + "[" + std::to_string(i) + "]"));
        return out;
    }
    std::vector<qe::Vec3> Points(const char* key) const { return PointsOf(Member(root_, key, key), key); }

    std::vector<std::vector<qe::Vec3>> Routes(const char* key) const {
        auto it = root_.find(key);
        // This is the one member that may be absent, which gives no routes. If it is present, it
        // still has to be a list of lists of points, and an empty inner list is accepted.
        if (it == root_.end()) return {};
        if (!it->is_array()) Fail(key, "must be a list of lists of points");
        std::vector<std::vector<qe::Vec3>> out;
        for (size_t i = 0; i < it->size(); ++i)
            out.push_back(PointsOf((*it)[i], std::string(key) + "[" + std::to_string(i) + "]"));
        return out;
    }

private:
    const json& root_;
    const std::string& file_;
};

// A braced list of string and value pairs becomes a JSON object, and ordered_json keeps the pairs
// as written instead of sorting them. Components are widened to double, so 0.5 prints as 0.5 while
// 0.1 prints with the digits of its float value, which read back to the same float.
ordered_json Write(const qe::Vec2& v) {
    return {{"x", v.x}, {"y", v.y}};
}
ordered_json Write(const qe::Vec3& v) {
    return {{"x", v.x}, {"y", v.y}, {"z", v.z}};
}
ordered_json Write(const qe::Vec4& v) {
    return {{"x", v.x}, {"y", v.y}, {"z", v.z}, {"w", v.w}};
}
ordered_json Write(const std::vector<qe::Vec3>& list) {
    // Starting from array() makes an empty list come out as [], which PointsOf accepts; a default
    // value would be written as null and rejected on reading.
    ordered_json out = ordered_json::array();
    for (const auto& p : list) out.push_back(Write(p));
    return out;
}

}  // namespace

LevelDataSO LevelDataSO::FromJson(std::string_view text, const std::string& fileName) {
    // The last argument turns parse exceptions off. Bad text then yields a discarded value, which
    // the next line converts to LevelFileError, so callers have one error type to catch for broken
    // syntax and wrong members.
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) throw LevelFileError(fileName + ": not valid JSON");
    if (!root.is_object()) throw LevelFileError(fileName + ": the level must be one JSON object");
    Reader r(root, fileName);
    LevelDataSO d;
    d.level = r.Int("level");
    d.time = r.Int("time");
    d.walk = r.Int("walk");
    d.scale = r.Vec2("scale");
    d.horWallList = r.Points("horWallList");
    d.verWallList = r.Points("verWallList");
    d.carSmallRightList = r.Points("carSmallRightList");
    d.carSmallDownList = r.Points("carSmallDownList");
    d.carMidRightList = r.Points("carMidRightList");
    d.carMidDownList = r.Points("carMidDownList");
    d.carBigRightList = r.Points("carBigRightList");
    d.carBigDownList = r.Points("carBigDownList");
    d.obstacleOneOneList = r.Points("obstacleOneOneList");
    d.horRoadList = r.Points("horRoadList");
    d.verRoadList = r.Points("verRoadList");
    d.LeftDownRoadList = r.Points("LeftDownRoadList");
    d.RightTopRoad = r.Vec3("RightTopRoad");
    d.RightDownRoad = r.Vec3("RightDownRoad");
    d.RightPolePos = r.Vec3("RightPolePos");
    d.LeftPolePos = r.Vec3("LeftPolePos");
    d.HorHourseList = r.Points("HorHourseList");
    d.VerHourseList = r.Points("VerHourseList");
    d.IceManList = r.Points("IceManList");
    d.TreeList = r.Points("TreeList");
    d.inLayout = r.Vec4("inLayout");
    d.outLayout = r.Vec4("outLayout");
    d.centerLayout = r.Vec2("centerLayout");
    d.carSpaceUpList = r.Points("carSpaceUpList");
    d.carSpaceDownList = r.Points("carSpaceDownList");
    d.humanList = r.Routes("humanList");
    d.allCarNums = r.Int("allCarNums");
    return d;
}

std::string LevelDataSO::ToJson() const {
    ordered_json o;
    o["level"] = level;
    o["time"] = time;
    o["walk"] = walk;
    o["scale"] = Write(scale);
    o["horWallList"] = Write(horWallList);
    o["verWallList"] = Write(verWallList);
    o["carSmallRightList"] = Write(carSmallRightList);
    o["carSmallDownList"] = Write(carSmallDownList);
    o["carMidRightList"] = Write(carMidRightList);
    o["carMidDownList"] = Write(carMidDownList);
    o["carBigRightList"] = Write(carBigRightList);
    o["carBigDownList"] = Write(carBigDownList);
    o["obstacleOneOneList"] = Write(obstacleOneOneList);
    o["horRoadList"] = Write(horRoadList);
    o["verRoadList"] = Write(verRoadList);
    o["LeftDownRoadList"] = Write(LeftDownRoadList);
    o["RightTopRoad"] = Write(RightTopRoad);
    o["RightDownRoad"] = Write(RightDownRoad);
    o["RightPolePos"] = Write(RightPolePos);
    o["LeftPolePos"] = Write(LeftPolePos);
    o["HorHourseList"] = Write(HorHourseList);
    o["VerHourseList"] = Write(VerHourseList);
    o["IceManList"] = Write(IceManList);
    o["TreeList"] = Write(TreeList);
    o["inLayout"] = Write(inLayout);
    o["outLayout"] = Write(outLayout);
    o["centerLayout"] = Write(centerLayout);
    o["carSpaceUpList"] = Write(carSpaceUpList);
    o["carSpaceDownList"] = Write(carSpaceDownList);
    // Built as an array first, for the same reason as in Write for lists: no routes must give []
    // and not null.
    ordered_json routes = ordered_json::array();
    for (const auto& route : humanList) routes.push_back(Write(route));
    o["humanList"] = routes;
    o["allCarNums"] = allCarNums;
    return o.dump();
}

// Counts what the lists hold, independently of allCarNums. LevelMgr compares it with the number of
// paints and takes it as the car count of a saved board.
int LevelDataSO::CountCars() const {
    return int(carSmallRightList.size() + carSmallDownList.size() + carMidRightList.size() +
               carMidDownList.size() + carBigRightList.size() + carBigDownList.size());
}
