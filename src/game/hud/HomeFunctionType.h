#pragma once
// The item an item pop-up grants.
enum class HomeFunctionType { RemoveCar = 0, AddWalk = 1, AddTime = 2, Hint = 3 };
