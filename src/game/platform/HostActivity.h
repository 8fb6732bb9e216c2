#pragma once
// The host activity the game runs in, reached by method name with boxed arguments.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

class HostActivity {
public:
    /// A boxed argument or result; monostate for none.
    using Value = std::variant<std::monostate, bool, int32_t, int64_t, float, std::string>;

    static constexpr const char* kClassName = "com.korvane.sulmo.CusActivity";
    /// The running activity of the host class; the host sets it, the bridge reads it on every call.
    static inline HostActivity* gActivity = nullptr;

    virtual ~HostActivity() = default;
    /// Calls the activity's method `method` with `args` in call order; unknown methods are the host's error.
    virtual Value Call(const std::string& method, const std::vector<Value>& args) = 0;
};
