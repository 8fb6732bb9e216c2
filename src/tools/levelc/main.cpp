// quillon-levelc: compiles a map file into a level file, solving it for its budgets.
#include <cstdio>
#include <fstream>
#include <regex>
#include <string>

#include "tools/levelc/LevelCompiler.h"

// The first two arguments that are not known options become the map and the output; a third is an
// error. Argument faults return 2, while failures in reading, compiling or writing return 1, both
// with the cause on stderr.
int main(int argc, char** argv) {
    std::string input, output;
    CompileOptions options;
    bool levelGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Captures i by reference, so the value is consumed here and the loop does not take it for
        // a file name.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) throw std::runtime_error(arg + " needs a value");
            return argv[++i];
        };
        try {
            // levelGiven tells an explicit --level 0 from a missing option; only the latter lets
            // the file name decide.
            if (arg == "--level")
                options.level = std::stoi(next()), levelGiven = true;
            else if (arg == "--slack")
                options.walkSlack = std::stoi(next());
            else if (arg == "--timeFactor")
                options.timeFactor = std::stod(next());
            else if (arg == "--timeExtra")
                options.timeExtra = std::stoi(next());
            else if (arg == "--help" || arg == "-h") {
                std::puts(
                    "usage: quillon-levelc MAP.tmx LEVEL.json [--level N] [--slack N] [--timeFactor F] "
                    "[--timeExtra S]");
                return 0;
            } else if (input.empty())
                input = arg;
            else if (output.empty())
                output = arg;
            else
                throw std::runtime_error("unexpected argument " + arg);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "quillon-levelc: %s\n", e.what());
            return 2;
        }
    }
    if (input.empty() || output.empty()) {
        std::fprintf(stderr, "usage: quillon-levelc MAP.tmx LEVEL.json [--level N] [--slack N]\n");
        return 2;
    }
    try {
        // A map named lv_12.tmx gives 12; a name without a number gives 0 and leaves the default.
        if (!levelGiven)
            if (int level = LevelCompiler::LevelOfFileName(input); level > 0) options.level = level;
        CompileResult r = LevelCompiler::Compile(TmxMap::Load(input), options);
        // Opened only after Compile has returned, because trunc empties an existing file: a failed
        // compile leaves the old level in place.
        std::ofstream out(output, std::ios::binary | std::ios::trunc);
        out << r.data.ToJson() << '\n';
        // A failed open sets the fail state too, so this test also covers it.
        if (!out) throw std::runtime_error(output + ": cannot be written");
        std::printf("%s: %d cars, fewest swipes %zu (%s%s), walk %d, time %d s\n", output.c_str(),
                    r.data.allCarNums, r.solution.moves.size(), r.solution.method.c_str(),
                    r.solution.proven ? ", proven" : ", bound", r.data.walk, r.data.time);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillon-levelc: %s\n", e.what());
        return 1;
    }
    return 0;
}
