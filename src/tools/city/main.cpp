// quillon-city check [--root DIR]: the shipped city catalogues read, checked and held to the content rules
// (seven cities of 12-20 buildings in 3-6 areas; city 1 starts at id 1 with a building open after level 3
// that needs nothing), and every stage model, plot floor and stage icon a building asks for exists; every
// fault is printed, exit status 1 on any.
// quillon-city curve [--root DIR] [--earn N]: coins each city costs, in all and added up, against the level
// after which a player earning N coins a level (300 unless given) could have paid for it.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "game/city/BuildCatalog.h"
#include "game/city/BuildUpPanel.h"
#include "game/resources/ResCatalog.h"

namespace {

// These keys serve both to read the files and to name them in the fault messages.
constexpr const char* kBuildKey = "Assets/Quillon/Config/BuildData.xml";
constexpr const char* kAreaKey = "Assets/Quillon/Config/AreaData.xml";
constexpr int kCities = 7;
constexpr int kMinBuilds = 12, kMaxBuilds = 20;
constexpr int kMinAreas = 3, kMaxAreas = 6;
// The highest needLevel that building 1 may have.
constexpr int kCityOpensAfter = 3;

// A tally for one city. The areas are a set, so buildings that share an area count it once.
// ContentFaults leaves coins at zero, and Curve leaves areas empty.
struct City {
    int builds = 0;
    std::set<int> areas;
    long long coins = 0;
};

// Tallies the buildings by the city in belong, then holds the tallies to the limits. It collects
// every fault instead of stopping at the first, so one run shows all there is to mend.
std::vector<std::string> ContentFaults(const std::map<int, BuildData>& builds) {
    std::vector<std::string> faults;
    std::map<int, City> cities;
    for (const auto& [id, b] : builds) {
        City& c = cities[b.belong];
        ++c.builds;
        c.areas.insert(b.areaId);
    }
    // Walks the expected ids and not the tallies, since a city without buildings has no tally to
    // find. Such a city skips the count checks, which would only repeat the fault.
    for (int id = 1; id <= kCities; ++id) {
        auto it = cities.find(id);
        if (it == cities.end()) {
            faults.push_back(qe::Format("{0}: city {1} has no buildings", kBuildKey, id));
            continue;
        }
        const City& c = it->second;
        if (c.builds < kMinBuilds || c.builds > kMaxBuilds)
            faults.push_back(
                qe::Format("{0}: city {1} has {2} buildings, not 12-20", kBuildKey, id, c.builds));
        if (int(c.areas.size()) < kMinAreas || int(c.areas.size()) > kMaxAreas)
            faults.push_back(
                qe::Format("{0}: city {1} has {2} areas, not 3-6", kBuildKey, id, int(c.areas.size())));
    }
    // The opposite direction: catches buildings filed under a city outside 1 to 7, which the loop
    // above never looks at.
    for (const auto& [id, c] : cities)
        if (id < 1 || id > kCities)
            faults.push_back(qe::Format("{0}: city {1} is not one of 1-7", kBuildKey, id));
    auto first = builds.find(1);
    // The first test guards the second and everything in the else branch, because first must not
    // be dereferenced when id 1 is absent.
    if (first == builds.end() || first->second.belong != 1) {
        faults.push_back(qe::Format("{0}: building 1 is not city 1's", kBuildKey));
    } else {
        if (first->second.needLevel > kCityOpensAfter)
            faults.push_back(qe::Format("{0}: building 1 needs level {1}, more than 3", kBuildKey,
                                        first->second.needLevel));
        // A 0 in the list stands for no requirement, so only other ids are faults.
        for (int need : first->second.needUnlockIds)
            if (need != 0)
                faults.push_back(qe::Format("{0}: building 1 needs building {1}", kBuildKey, need));
    }
    return faults;
}

// The names the city builds from each entry, each in the catalogue its loader reads, and the icons on disk.
std::vector<std::string> NameFaults(const std::map<int, BuildData>& builds, const qe::AssetLoader& loader,
                                    const std::string& root) {
    std::vector<std::string> faults;
    // A catalogue that cannot be read gives an empty map without a fault of its own; the names
    // looked up in it then show as lacking. A malformed one also adds the parser's message.
    auto catalogue = [&](const char* key) {
        auto text = loader.ReadText(key);
        try {
            return text ? ResCatalog::Parse(*text, key) : std::map<std::string, std::string>{};
        } catch (const ResCatalog::Error& e) {
            faults.push_back(e.what());
            return std::map<std::string, std::string>{};
        }
    };
    auto manual = catalogue("Assets/Quillon/Config/ManualList.xml");
    auto general = catalogue("Assets/Quillon/Config/ResQueueList.xml");
    // Both lists are merged into one map, and where a name is in both, the ResList entry replaces
    // the other.
    for (auto& [name, key] : catalogue("Assets/Quillon/Config/ResList.xml")) general[name] = key;
    for (const auto& [id, b] : builds) {
        // Made anew for each building so that it can capture the id for its message.
        auto need = [&](const std::map<std::string, std::string>& in, const char* list,
                        const std::string& name) {
            if (!in.contains(name))
                faults.push_back(
                    qe::Format("{0}: building {1} asks for {2}, which {3} lacks", kBuildKey, id, name, list));
        };
        // Each building needs a model and an icon for stages 1 to 3: build type 4 asks for
        // PackBuild4_1, PackBuild4_2 and PackBuild4_3.
        for (int stage = 1; stage <= 3; ++stage) {
            need(manual, "ManualList", qe::Format("PackBuild{0}_{1}", b.buildType, stage));
            std::string icon = qe::Format(BuildUpPanel::kIconPath, b.buildType, stage);
            // The leading "Assets/" is cut from the icon's path because root already stands for
            // that folder.
            if (!std::filesystem::exists(root + "/" + icon.substr(std::string("Assets/").size())))
                faults.push_back(qe::Format("{0}: building {1} has no icon {2}", kBuildKey, id, icon));
        }
        need(general, "ResQueueList", qe::Format("PackUnlockFloor_{0}", b.buildLockType));
    }
    return faults;
}

// Prints one row per city with its own cost and the running total. The caller must pass earn above
// zero, as it is a divisor.
int Curve(const std::map<int, BuildData>& builds, int earn) {
    std::map<int, City> cities;
    for (const auto& [id, b] : builds) {
        City& c = cities[b.belong];
        ++c.builds;
        // A building's cost is a list, and the whole of it counts towards the city.
        for (int coins : b.cost) c.coins += coins;
    }
    std::printf("%-6s %-10s %-8s %-12s %s\n", "city", "buildings", "coins", "coins so far",
                qe::Format("affordable after level (earning {0} a level)", earn).c_str());
    long long total = 0;
    // The map runs in ascending city id, so the total at each row is the price of that city and
    // all before it.
    for (const auto& [id, c] : cities) {
        total += c.coins;
        // Division rounded up, since a partly earned level is not enough: 1000 coins at 300 a
        // level give 1299 / 300 = 4, while 900 give 1199 / 300 = 3.
        long long level = (total + earn - 1) / earn;
        std::printf("%-6d %-10d %-8lld %-12lld %lld\n", id, c.builds, c.coins, total, level);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    std::string root = qe::AssetLoader::DefaultRoot();
    int earn = 300;
    for (int i = 2; i < argc; ++i) {
        std::string_view arg = argv[i];
        // atoi yields 0 for text that is no number, so such a value is refused here along with
        // zero and negatives, and Curve never divides by zero.
        if (arg == "--root" && i + 1 < argc)
            root = argv[++i];
        else if (arg == "--earn" && i + 1 < argc && std::atoi(argv[i + 1]) > 0)
            earn = std::atoi(argv[++i]);
        else
            mode.clear();
    }
    // An argument that was not understood has cleared the mode, so it ends here just like a
    // missing or unknown mode.
    if (mode != "check" && mode != "curve") {
        std::fprintf(stderr, "usage: quillon-city check|curve [--root DIR] [--earn COINS]\n");
        return 2;
    }
    qe::Log::SetQuiet(true);
    qe::AssetLoader loader(root);
    auto buildText = loader.ReadText(kBuildKey);
    auto areaText = loader.ReadText(kAreaKey);
    if (!buildText || !areaText) {
        // When both files are unreadable, the building file is the one named.
        std::printf("%s: cannot be read\n", buildText ? kAreaKey : kBuildKey);
        return 1;
    }
    std::map<int, BuildData> builds;
    std::vector<AreaData> areas;
    try {
        BuildCatalog::Load(*buildText, kBuildKey, *areaText, kAreaKey, builds, areas);
    } catch (const BuildCatalog::Error& e) {
        std::printf("%s\n", e.what());
        return 1;
    }
    // The curve needs only data that loads; the content and name rules are left to check.
    if (mode == "curve") return Curve(builds, earn);
    std::vector<std::string> faults = ContentFaults(builds);
    for (std::string& f : NameFaults(builds, loader, root)) faults.push_back(std::move(f));
    for (const std::string& f : faults) std::printf("%s\n", f.c_str());
    std::printf("%zu buildings, %zu areas, %zu faults\n", builds.size(), areas.size(), faults.size());
    return faults.empty() ? 0 : 1;
}
