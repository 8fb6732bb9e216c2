// quillon-camtable: the camera table of the puzzle scene, made by the game's own collection mode.
//   quillon-camtable make [--from N] [--to N]   collect and write the table into the scene file
//   quillon-camtable check [--from N] [--to N] [--aspect 9:16|9:20]
//                                               build every level on 9:16 and 9:20: no error, every car seen
#include <cstdio>
#include <string>
#include <vector>

#include "engine/assets/AssetLoader.h"
#include "tools/camtable/CameraTable.h"

namespace {

// Status 2 is kept for a bad command line; failures of the work itself return 1.
int Usage() {
    std::fputs("usage: quillon-camtable make|check [--from N] [--to N] [--aspect 9:16|9:20]\n", stderr);
    return 2;
}

// Prints the first level, the last and every fiftieth from the first: for 100 to 500, level 150
// shows as "51 of 401". The flush makes each line appear at once even when output goes to a pipe.
void Progress(int level, int from, int to) {
    if (level == from || level == to || (level - from) % 50 == 0)
        std::printf("level %d (%d of %d)\n", level, level - from + 1, to - from + 1), std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    std::string command = argv[1];
    int from = 1, to = 500;
    // Both screen shapes are the default; --aspect narrows the list to one. Only check uses it,
    // since Collect has its own fixed height.
    std::vector<int> heights{CameraTable::kHeight916, CameraTable::kHeight920};
    // Options come in pairs of name and value, so the index moves by two.
    for (int i = 2; i + 1 < argc; i += 2) {
        std::string arg = argv[i];
        try {
            if (arg == "--from")
                from = std::stoi(argv[i + 1]);
            else if (arg == "--to")
                to = std::stoi(argv[i + 1]);
            else if (arg == "--aspect" && std::string(argv[i + 1]) == "9:16")
                heights = {CameraTable::kHeight916};
            else if (arg == "--aspect" && std::string(argv[i + 1]) == "9:20")
                heights = {CameraTable::kHeight920};
            else
                return Usage();
        } catch (const std::exception&) {
            // std::stoi throws for text that is no number and for a value too big for an int; both
            // end in the usage text.
            return Usage();
        }
    }
    if (command == "make") {
        std::vector<std::string> failures;
        CameraParamsSO table = CameraTable::Collect(from, to, failures, Progress);
        for (const std::string& f : failures) std::printf("%s\n", f.c_str());
        // One level without a position stops the whole write, so the scene keeps its former table
        // rather than getting one with gaps.
        if (!failures.empty()) return 1;
        std::string error;
        if (!CameraTable::WriteIntoScene(qe::AssetLoader::DefaultRoot(), table, error)) {
            std::fprintf(stderr, "quillon-camtable: %s\n", error.c_str());
            return 1;
        }
        std::printf("%zu camera positions written into assets/%s\n", table._myDictionary.size(),
                    CameraTable::kScene);
        return 0;
    }
    if (command == "check") {
        auto faults = CameraTable::Check(from, to, heights, Progress);
        // A fault at level 0 concerns the boot on that screen shape and not a level.
        for (const auto& f : faults)
            std::printf("level %d at 720x%d: %s\n", f.level, f.height, f.what.c_str());
        std::printf("%d levels built on %zu screen shapes, %zu faults\n", to - from + 1, heights.size(),
                    faults.size());
        // The status lets a script see the result: 0 only when no fault was found on any of the
        // chosen shapes.
        return faults.empty() ? 0 : 1;
    }
    return Usage();
}
