#pragma once
// A message record for the friends view.
#include <string>

struct MyOpenDataMsg {
    std::string type;
    std::string openId;
};
