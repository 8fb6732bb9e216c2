#pragma once
// What the browser test asks the running game, through functions the page's script calls: the scene, the
// player's level and coins, each car's state and where a player would press and drag to swipe it, and the
// centres of the panel buttons that take taps. It only reads; the test acts with real pointer events.
namespace qe {
class AssetLoader;
class World;
}  // namespace qe

namespace WebTestHook {

/// Makes the answers reachable as `quillon_test_state()` and `quillon_test_aim(car, dir)`.
void Install(qe::World& world, const qe::AssetLoader& loader);

}  // namespace WebTestHook
