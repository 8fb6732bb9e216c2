/*
 * A plain value record of four ints, all zero unless the constructor sets every one.
 */
#pragma once
// One-line summary of a level.

struct LevelSimpleData {
    int level = 0;
    int car = 0;
    int time = 0;
    int walk = 0;

    LevelSimpleData() = default;
    LevelSimpleData(int level, int car, int time, int walk)
        : level(level), car(car), time(time), walk(walk) {}
};
