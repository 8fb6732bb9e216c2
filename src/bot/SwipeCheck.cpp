/*
 * Turns the gap between the model's prediction and the car seen in the game into a readable
 * message, where an empty string means they agree. Both checks share one comparison of standing
 * cars; only a swipe predicted to leave the lot is judged by presence alone.
 */
#include "bot/SwipeCheck.h"

#include <cmath>
#include <cstdio>

namespace {

float GroundDistance(const qe::Vec3& a, const qe::Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

std::string Place(const qe::Vec3& p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f)", double(p.x), double(p.z));
    return text;
}

std::string CompareStand(const std::string& who, const qe::Vec3& expected, const CarSeen& seen) {
    if (!seen.inLot) return who + " left the lot; the model keeps it at " + Place(expected);
    // Height is ignored. Being off by 0.03 on both x and z is about 0.042 and passes; 0.04 on both
    // is about 0.057 and is reported.
    if (GroundDistance(expected, seen.position) <= SwipeCheck::kCellTolerance) return {};
    return who + " stands at " + Place(seen.position) + ", the model says " + Place(expected);
}

}  // namespace

std::string SwipeCheck::Start(int id, const BotCar& expected, const CarSeen& seen) {
    return CompareStand("car " + std::to_string(id), expected.centre, seen);
}

std::string SwipeCheck::After(const BotSwipe& expected, const CarSeen& seen) {
    std::string who = "car " + std::to_string(expected.car) + " swiped " + SwipeDirName(expected.dir);
    if (expected.leaves)
        return seen.inLot ? who + " stopped at " + Place(seen.position) + "; the model says it leaves the lot"
                          : std::string();
    return CompareStand(who, expected.stopAt, seen);
}
