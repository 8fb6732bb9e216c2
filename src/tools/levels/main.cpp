// quillon-levels: makes every shipped level from fixed seeds, or checks the shipped ones.
#include <cstdio>
#include <string>
#include <thread>

#include "tools/levels/LevelPipeline.h"

namespace {

void Usage() {
    std::puts(
        "usage: quillon-levels make [--out DIR] [--work DIR] [--from N] [--to N] [--jobs N]\n"
        "       quillon-levels check [--dir DIR] [--from N] [--to N]\n"
        "make writes DIR/lv_<n>.json and DIR/solutions.json (default DIR: the game's assets/levels);\n"
        "check verifies that every file parses, fits the construction rules and is won within its walk.");
}

}  // namespace

// Exit status: 0 for success, 1 when levels could not be made or are faulty, 2 for a wrong command
// line.
int main(int argc, char** argv) {
    if (argc < 2) {
        Usage();
        return 2;
    }
    std::string command = argv[1];
    std::string assets = QUILLON_ASSETS_DIR;
    MakeOptions make;
    make.modelDir = assets + "/DevRes/Data";
    make.outDir = assets + "/levels";
    make.workDir = "build/levels-work";
    // hardware_concurrency may return 0 when the count is unknown; at least one job is kept.
    make.jobs = int(std::max(1u, std::thread::hardware_concurrency()));
    CheckOptions check;
    check.dir = assets + "/levels";
    // Options come as name and value pairs, so each round consumes two arguments. Both commands
    // share this loop: --from and --to fill both option sets, and an option that the chosen
    // command does not use is accepted without effect.
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        // Tested before the name is looked at, so a last argument without a value ends here
        // whether or not it is a known option.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "quillon-levels: %s needs a value\n", arg.c_str());
            return 2;
        }
        std::string value = argv[++i];
        // std::stoi throws both for text that is no number and for one out of int range; both end
        // in the message below.
        try {
            if (arg == "--out")
                make.outDir = value;
            else if (arg == "--work")
                make.workDir = value;
            else if (arg == "--dir")
                check.dir = value;
            else if (arg == "--from")
                make.from = check.from = std::stoi(value);
            else if (arg == "--to")
                make.to = check.to = std::stoi(value);
            else if (arg == "--jobs")
                make.jobs = std::stoi(value);
            else {
                Usage();
                return 2;
            }
        } catch (const std::exception&) {
            std::fprintf(stderr, "quillon-levels: %s needs a number\n", arg.c_str());
            return 2;
        }
    }
    if (command == "make") return LevelPipeline::Make(make) ? 0 : 1;
    if (command == "check") {
        int faulty = LevelPipeline::Check(check);
        std::printf("%d of %d level files checked, %d faulty\n", check.to - check.from + 1,
                    check.to - check.from + 1, faulty);
        return faulty == 0 ? 0 : 1;
    }
    // Reached only with an unknown command, after its options have been parsed.
    Usage();
    return 2;
}
