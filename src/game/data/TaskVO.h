#pragma once
// Today's daily-task counters, stored as one JSON object.
#include <string>
#include <string_view>

struct TaskVO {
    int smallCar = 0;
    int midCar = 0;
    int bigCar = 0;
    int onlineSeconds = 0;

    int GetTotal() const { return smallCar + midCar + bigCar; }

    /// {"smallCar":..,"midCar":..,"bigCar":..,"onlineSeconds":..}, members in this order.
    std::string ToJson() const;
    /// Maps a JSON object back; absent members stay 0. False (with `error` set) when the text is not such an
    /// object or a member is not a 32-bit integer.
    static bool FromJson(std::string_view text, TaskVO& out, std::string& error);

    bool operator==(const TaskVO&) const = default;
};
