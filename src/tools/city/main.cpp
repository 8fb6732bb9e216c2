// quillon-city check [--root DIR]: the shipped city catalogues read, checked and held to the content rules
// (seven cities of 12-20 buildings in 3-6 areas; city 1 starts at id 1 with a building open after level 3
// that needs nothing); every fault is printed, exit status 1 on any.
// quillon-city curve [--root DIR] [--earn N]: coins each city costs, in all and added up, against the level
// after which a player earning N coins a level (300 unless given) could have paid for it.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "game/city/BuildCatalog.h"

namespace {

constexpr const char* kBuildKey = "Assets/Quillon/Config/BuildData.xml";
constexpr const char* kAreaKey = "Assets/Quillon/Config/AreaData.xml";
constexpr int kCities = 7;
constexpr int kMinBuilds = 12, kMaxBuilds = 20;
constexpr int kMinAreas = 3, kMaxAreas = 6;
constexpr int kCityOpensAfter = 3;

struct City {
    int builds = 0;
    std::set<int> areas;
    long long coins = 0;
};

std::vector<std::string> ContentFaults(const std::map<int, BuildData>& builds) {
    std::vector<std::string> faults;
    std::map<int, City> cities;
    for (const auto& [id, b] : builds) {
        City& c = cities[b.belong];
        ++c.builds;
        c.areas.insert(b.areaId);
    }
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
    for (const auto& [id, c] : cities)
        if (id < 1 || id > kCities)
            faults.push_back(qe::Format("{0}: city {1} is not one of 1-7", kBuildKey, id));
    auto first = builds.find(1);
    if (first == builds.end() || first->second.belong != 1) {
        faults.push_back(qe::Format("{0}: building 1 is not city 1's", kBuildKey));
    } else {
        if (first->second.needLevel > kCityOpensAfter)
            faults.push_back(qe::Format("{0}: building 1 needs level {1}, more than 3", kBuildKey,
                                        first->second.needLevel));
        for (int need : first->second.needUnlockIds)
            if (need != 0)
                faults.push_back(qe::Format("{0}: building 1 needs building {1}", kBuildKey, need));
    }
    return faults;
}

int Curve(const std::map<int, BuildData>& builds, int earn) {
    std::map<int, City> cities;
    for (const auto& [id, b] : builds) {
        City& c = cities[b.belong];
        ++c.builds;
        for (int coins : b.cost) c.coins += coins;
    }
    std::printf("%-6s %-10s %-8s %-12s %s\n", "city", "buildings", "coins", "coins so far",
                qe::Format("affordable after level (earning {0} a level)", earn).c_str());
    long long total = 0;
    for (const auto& [id, c] : cities) {
        total += c.coins;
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
        if (arg == "--root" && i + 1 < argc)
            root = argv[++i];
        else if (arg == "--earn" && i + 1 < argc && std::atoi(argv[i + 1]) > 0)
            earn = std::atoi(argv[++i]);
        else
            mode.clear();
    }
    if (mode != "check" && mode != "curve") {
        std::fprintf(stderr, "usage: quillon-city check|curve [--root DIR] [--earn COINS]\n");
        return 2;
    }
    qe::Log::SetQuiet(true);
    qe::AssetLoader loader(root);
    auto buildText = loader.ReadText(kBuildKey);
    auto areaText = loader.ReadText(kAreaKey);
    if (!buildText || !areaText) {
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
    if (mode == "curve") return Curve(builds, earn);
    std::vector<std::string> faults = ContentFaults(builds);
    for (const std::string& f : faults) std::printf("%s\n", f.c_str());
    std::printf("%zu buildings, %zu areas, %zu faults\n", builds.size(), areas.size(), faults.size());
    return faults.empty() ? 0 : 1;
}
