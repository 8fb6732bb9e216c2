/*
 * Supplies local wall-clock milliseconds and compares two such values by calendar date.
 */
#include "game/shell/MyTimeUtils.h"

#include <ctime>

#include "engine/core/World.h"

int64_t MyTimeUtils::Now() {
    if (qe::World* w = qe::World::Current()) return w->NowMs();
    // Before any world exists (tools), the wall clock itself.
    using namespace std::chrono;
    int64_t utcMs = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_gmtoff is seconds east of UTC, so at UTC+8 this adds 28,800,000 ms.
    return utcMs + int64_t(local.tm_gmtoff) * 1000;
}

bool MyTimeUtils::SameDay(int64_t a, int64_t b) {
    using namespace std::chrono;
    // floor rounds down before 1970 too: -1 ms falls on day -1, not day 0.
    return floor<days>(FromMs(a)) == floor<days>(FromMs(b));
}
