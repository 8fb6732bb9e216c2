// quillon-sfx: writes the game's sound effects as WAV files, or checks that the shipped ones are current.
//   quillon-sfx [--out DIR]    write every effect (default: the assets' Audio folder)
//   quillon-sfx --check DIR    exit 1 when a shipped file differs from a fresh synthesis
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "Effects.h"
#include "game/platform/SoundMgr.h"

namespace {

// Binary mode matters because the caller compares bytes: newline translation would make a sound
// file look changed. `ok` tells a file that can't be opened from an empty one.
std::string ReadFile(const std::string& path, bool* ok) {
    std::ifstream in(path, std::ios::binary);
    *ok = bool(in);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int Usage() {
    std::fprintf(stderr, "usage: quillon-sfx [--out DIR] | --check DIR\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = std::string(QUILLON_ASSETS_DIR) + "/Audio";
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        if ((std::strcmp(argv[i], "--out") == 0 || std::strcmp(argv[i], "--check") == 0) && i + 1 < argc) {
            // Mode and folder are set together, so if both options are given the last one decides
            // both. An option without its folder falls through to the usage text.
            check = std::strcmp(argv[i], "--check") == 0;
            dir = argv[++i];
        } else {
            return Usage();
        }
    }
    int failures = 0;
    const size_t total = SoundMgr::kClipNames.size();
    for (size_t i = 0; i < total; ++i) {
        const char* name = SoundMgr::kClipNames[i];
        qe::AudioClip clip = sfx::Make(name);
        // Counted in both modes, but the loop goes on, so one run reports each missing recipe.
        if (clip.samples.empty()) {
            std::fprintf(stderr, "quillon-sfx: no recipe for %s\n", name);
            ++failures;
            continue;
        }
        // Encoded before the modes part, so a check compares exactly the bytes that a write would
        // produce.
        std::string bytes = qe::EncodeWav(clip);
        std::string path = dir + "/" + name + ".wav";
        if (check) {
            bool ok = false;
            std::string shipped = ReadFile(path, &ok);
            // A difference of a single byte counts as stale, header included.
            if (!ok || shipped != bytes) {
                std::fprintf(stderr, "quillon-sfx: %s %s; run quillon-sfx to regenerate\n", path.c_str(),
                             ok ? "differs from its recipe" : "is missing");
                ++failures;
            }
            continue;
        }
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // Also catches a file that could not be opened, such as one in a folder that doesn't
        // exist, since writing to it fails too. Unlike the failures counted above, this ends the
        // run at once.
        if (!out) {
            std::fprintf(stderr, "quillon-sfx: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("[%zu/%zu] %s (%.2f s)\n", i + 1, total, path.c_str(), double(clip.Length()));
    }
    if (check) std::printf("quillon-sfx: %zu effects checked, %d stale or missing\n", total, failures);
    return failures ? 1 : 0;
}
