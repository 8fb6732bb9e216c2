#pragma once
// What turns a bare world into this game: the game's types, the player data, text resources, the puzzle
// scene's resource and UI managers, and scenes built from their files. Then the first scene opens: the
// loading screen, which leads into the puzzle scene.
#include "engine/assets/AssetLoader.h"
#include "engine/core/World.h"

class GameBoot {
public:
    static constexpr const char* kFirstScene = "Quillon/Scenes/LoadScene";

    /// Wires the game into `world`; `loader` must outlive the world's use of it.
    static void Install(qe::World& world, qe::AssetLoader& loader);
    /// Install, then open the first scene at the end of the next frame.
    static void Start(qe::World& world, qe::AssetLoader& loader);
    /// Undoes the process-wide parts of Install (the next world starts clean).
    static void Uninstall();
};
