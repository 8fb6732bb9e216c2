// The game's entry point: the desktop host stands in for the phone's activity.
// Without a front end the game runs headless and says so.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "game/data/MyWxPrefs.h"
#include "game/shell/DontDestroy.h"
#include "host/DesktopHost.h"
#include "host/HostOptions.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(HostOptions::Usage(), stdout);
        return 0;
    }
    HostOptions options;
    std::string error;
    if (!HostOptions::Parse(args, &options, &error)) {
        std::fprintf(stderr, "quillon: %s\n%s", error.c_str(), HostOptions::Usage());
        return 2;
    }
    std::printf("Quillon: no window front end in this build yet; running %d frames headless.\n", options.frames);
    if (!options.dataDir.empty()) MyWxPrefs::SetDataFolder(options.dataDir);
    qe::World world;
    // The desktop delivers the pointer to the UI; the game adds no event system of its own.
    qe::EventSystem events(world);
    DesktopHost host(world, options);
    host.ShowOverlay();
    DontDestroy::Create(world);
    qe::HeadlessRunner runner(world);
    for (int i = 0; i < options.frames && !host.Quit().QuitRequested(); ++i) runner.Step();
    std::printf("Quillon: ran %d frames (%.1f s of game time).\n", world.time.frameCount, world.time.time);
    return 0;
}
