#pragma once
// The two ends of a car that carry sensors.

enum class CarParts : int {
    Head = 0,
    Tail = 1,
};
