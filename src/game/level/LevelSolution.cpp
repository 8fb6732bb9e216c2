/*
 * Turns recorded solutions into JSON text and back. LoadAll checks the entries one by one while
 * filling a map keyed by level number, and a malformed entry ends the whole load with an
 * exception, so no partial map comes back. SaveAll writes the same members in level order.
 */
#include "game/level/LevelSolution.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

using nlohmann::json;

std::map<int, LevelSolution> LevelSolution::LoadAll(std::string_view text, const std::string& fileName) {
    // The last argument turns parse exceptions off: broken text gives a discarded value, which the
    // check below reports under the file name.
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    auto fail = [&](const std::string& what) { throw std::runtime_error(fileName + ": " + what); };
    if (root.is_discarded() || !root.is_object()) fail("not a JSON object");
    auto levels = root.find("levels");
    if (levels == root.end() || !levels->is_array()) fail("member \"levels\" must be a list");
    std::map<int, LevelSolution> out;
    for (size_t i = 0; i < levels->size(); ++i) {
        const json& e = (*levels)[i];
        std::string where = "levels[" + std::to_string(i) + "]";
        if (!e.is_object() || !e.contains("level") || !e["level"].is_number_integer() ||
            !e.contains("moves") || !e["moves"].is_array())
            fail(where + " needs an integer \"level\" and a list \"moves\"");
        LevelSolution s;
        s.level = e["level"].get<int>();
        // These two members may be absent; an entry without them loads as unproven with bound 0.
        s.proven = e.value("proven", false);
        s.lowerBound = e.value("lowerBound", 0);
        for (size_t k = 0; k < e["moves"].size(); ++k) {
            const json& m = e["moves"][k];
            SwipeMove move;
            if (!m.is_array() || m.size() != 2 || !m[0].is_number_integer() || !m[1].is_string() ||
                !ParseSwipeDir(m[1].get<std::string>(), move.dir))
                fail(where + ".moves[" + std::to_string(k) +
                     "] must be [car, \"up\"|\"down\"|\"left\"|\"right\"]");
            move.car = m[0].get<int>();
            s.moves.push_back(move);
        }
        // A level listed twice keeps its later entry.
        out[s.level] = std::move(s);
    }
    return out;
}

std::string LevelSolution::SaveAll(const std::map<int, LevelSolution>& solutions) {
    std::string text = "{\"levels\":[\n";
    bool first = true;
    for (const auto& [level, s] : solutions) {
        // Starting from an explicit array makes a solution without moves come out as [], the list
        // LoadAll insists on, and not as null.
        json moves = json::array();
        for (const SwipeMove& m : s.moves) moves.push_back({m.car, SwipeDirName(m.dir)});
        json e = {{"level", level}, {"proven", s.proven}, {"lowerBound", s.lowerBound}, {"moves", moves}};
        // The comma goes ahead of each entry except the first, so the list never ends in one.
        text += (first ? "" : ",\n") + e.dump();
        first = false;
    }
    return text + "\n]}\n";
}
