// quillon-mapgen: writes candidate lots as map files, with the generator's settings as options.
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "tools/mapgen/ProduceCarMap.h"

namespace {

// Covers every name in main's table except maxAttempts, which the first line shows; a setting
// added there needs its name put here by hand.
void Usage() {
    std::puts(
        "usage: quillon-mapgen [--assets DIR] [--seed N] [--noWait] [--maxAttempts N] [--SETTING VALUE "
        "...]\n"
        "Reads DIR/DevRes/Data/LevelModel.tmx and PeopleModel.txt, writes "
        "DIR/DevRes/Data/NewMaps/<name><n>.tmx.\n"
        "Settings: needMapNums crowedRate wrongProduceTimes produceSmallSet produceMiddleSet produceBigSet\n"
        "  produceObstacleMinSet produceObstacleMaxSet levelFileName levelFileStartIndex levelPeopleNums\n"
        "  emptyWall minNeedCar inWidth inLength outWidth outLength startPeopleIndex\n"
        "DIR (also --dataFolder DIR) defaults to the game's assets folder.");
}

}  // namespace

// Exit status is 2 for a bad command line, 1 when Start reports failure and 0 otherwise, --help
// included.
int main(int argc, char** argv) {
    ProduceCarMap gen;
    gen.dataFolder = QUILLON_ASSETS_DIR;
    // Each entry points straight into gen, so a parsed number lands in its field with no further
    // copying. An integer setting needs just one line here; text settings and the unsigned seed
    // are handled by name in the loop.
    std::map<std::string, int*> ints = {
        {"needMapNums", &gen.needMapNums},
        {"crowedRate", &gen.crowedRate},
        {"wrongProduceTimes", &gen.wrongProduceTimes},
        {"produceSmallSet", &gen.produceSmallSet},
        {"produceMiddleSet", &gen.produceMiddleSet},
        {"produceBigSet", &gen.produceBigSet},
        {"produceObstacleMinSet", &gen.produceObstacleMinSet},
        {"produceObstacleMaxSet", &gen.produceObstacleMaxSet},
        {"levelFileStartIndex", &gen.levelFileStartIndex},
        {"levelPeopleNums", &gen.levelPeopleNums},
        {"emptyWall", &gen.emptyWall},
        {"minNeedCar", &gen.minNeedCar},
        {"inWidth", &gen.inWidth},
        {"inLength", &gen.inLength},
        {"outWidth", &gen.outWidth},
        {"outLength", &gen.outLength},
        {"startPeopleIndex", &gen.startPeopleIndex},
        {"maxAttempts", &gen.maxAttempts},
    };
    // Options apply from left to right, so a repeated setting keeps its last value.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            Usage();
            return 0;
        }
        // The one setting without a value, so it must be handled before the check below that
        // demands one.
        if (arg == "--noWait") {
            gen.startWait = gen.attemptWait = 0;
            continue;
        }
        if (arg.rfind("--", 0) != 0 || i + 1 >= argc) {
            std::fprintf(stderr, "quillon-mapgen: unexpected argument \"%s\"\n", arg.c_str());
            Usage();
            return 2;
        }
        // The increment consumes the value as well: "--inWidth 6" becomes name "inWidth" and value
        // "6", and the loop goes on after the 6.
        std::string name = arg.substr(2), value = argv[++i];
        // stoi and stoul throw on text that doesn't start with a number and on one too large for
        // the type; both end in the message below.
        try {
            if (name == "dataFolder" || name == "assets")
                gen.dataFolder = value;
            else if (name == "levelFileName")
                gen.levelFileName = value;
            else if (name == "seed")
                gen.seed = uint32_t(std::stoul(value));
            else if (auto it = ints.find(name); it != ints.end())
                *it->second = std::stoi(value);
            else {
                std::fprintf(stderr, "quillon-mapgen: unknown setting \"%s\"\n", name.c_str());
                return 2;
            }
        } catch (const std::exception&) {
            std::fprintf(stderr, "quillon-mapgen: \"%s\" is not a number for %s\n", value.c_str(),
                         name.c_str());
            return 2;
        }
    }
    // Runs after the whole command line is read, so both calls see the final settings.
    gen.Awake();
    return gen.Start() ? 0 : 1;
}
