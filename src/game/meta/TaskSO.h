#pragma once
// One daily task of the catalogue.
#include <string>

struct TaskSO {
    /// Task kind 0..4; also its claim-flag slot.
    int id = 0;
    /// Experience paid when claimed.
    int exp = 0;
    /// Description; "$$" stands for total.
    std::string desc;
    int total = 0;
};
