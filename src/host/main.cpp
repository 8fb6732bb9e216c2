// The game's entry point. Without a front end the game runs headless and says so.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    int frames = 600;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::stoi(argv[++i]);
    std::printf("Quillon: no window front end in this build yet; running %d frames headless.\n", frames);
    qe::World world;
    qe::HeadlessRunner runner(world);
    runner.Frames(frames);
    std::printf("Quillon: ran %d frames (%.1f s of game time).\n", world.time.frameCount, world.time.time);
    return 0;
}
