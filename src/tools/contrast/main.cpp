// quillon-contrast [--root DIR] [--floor R]: prints the contrast of every car paint against each terrain's
// lot and road and the walls, one row per paint; exit status 1 when a pair falls below the floor (default
// 3, WCAG's for graphics) or the content cannot be read.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "game/resources/RegisterGameTypes.h"
#include "tools/contrast/ContrastCheck.h"

int main(int argc, char** argv) {
    std::string root = qe::AssetLoader::DefaultRoot();
    double floor = ContrastCheck::kFloor;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--root" && i + 1 < argc) {
            root = argv[++i];
        } else if (arg == "--floor" && i + 1 < argc) {
            std::string_view v = argv[++i];
            auto r = std::from_chars(v.data(), v.data() + v.size(), floor);
            if (r.ec != std::errc() || r.ptr != v.data() + v.size() || floor < 1) {
                std::fprintf(stderr, "quillon-contrast: --floor needs a ratio of 1 or more\n");
                return 2;
            }
        } else {
            std::fprintf(stderr, "usage: quillon-contrast [--root DIR] [--floor R]\n");
            return 2;
        }
    }
    qe::Log::SetQuiet(true);
    RegisterGameTypes(qe::TypeRegistry::Global());
    qe::AssetLoader loader(root);
    ContrastCheck::Table t = ContrastCheck::Measure(loader);
    for (const std::string& e : t.errors) std::printf("error: %s\n", e.c_str());
    std::printf("%-10s", "paint");
    for (const auto& g : t.grounds) std::printf(" %13s", g.name.c_str());
    std::printf("\n");
    for (size_t p = 0; p < t.paints.size(); ++p) {
        std::printf("%-10s", t.paints[p].name.c_str());
        for (double r : t.ratio[p]) std::printf(" %13.2f", r);
        std::printf("\n");
    }
    auto below = ContrastCheck::Below(t, floor);
    for (const std::string& line : below) std::printf("below %.2f: %s\n", floor, line.c_str());
    double least = 21;
    for (const auto& row : t.ratio)
        for (double r : row) least = std::min(least, r);
    std::printf("%zu paints, %zu surfaces, lowest %.2f:1, %zu pairs below %.2f:1, %zu errors\n",
                t.paints.size(), t.grounds.size(), t.paints.empty() ? 0.0 : least, below.size(), floor,
                t.errors.size());
    return below.empty() && t.errors.empty() ? 0 : 1;
}
