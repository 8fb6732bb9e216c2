#pragma once
// Where a car is on its way out; stored by number.

enum class CarParkState : int {
    InPark = 0,       ///< inside the lot
    OutPark = 1,      ///< stopped at the lot edge, waiting for the road
    FullOutPark = 2,  ///< on the road
};
