/*
 * Carries the login code that MyHttp sends as "code".
 */
#pragma once
#include <string>

struct LoginReq {
    std::string code;
};
