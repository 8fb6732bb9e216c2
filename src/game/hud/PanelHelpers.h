#pragma once
// Small pieces the in-level panels share: the mood bubble, the reward icon, coin payouts. Panels pause
// through HomePanel::HoldPause, which nests.
#include <string>

#include "game/ui/UIType.h"

namespace qe {
class Image;
class Object;
}  // namespace qe

class PanelHelpers {
public:
    static constexpr const char* kCoinTip = "恭喜获得{0}金币";

    /// A uniform integer in [a, b).
    static int RandomInt(int a, int b);
    /// A random one of "<prefix>0".."<prefix><count-1>" loaded as a pop on `layer`, shown still under
    /// `mount`.
    static void RandomSetExpress(const std::string& prefix, int count, UIType layer, qe::Object* mount);
    /// Picks video or share, shows its icon on `icon` and counts one more reward offered today; the choice.
    static int ShowVideoOrShare(qe::Image* icon);
    /// Adds `coins` to the player's and toasts it.
    static void PayCoins(int coins);
    /// Moves the HUD out of sight or back.
    static void HideHome(bool hide);
};
