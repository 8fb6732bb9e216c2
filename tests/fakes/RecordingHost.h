#pragma once
// A host activity for tests: records every call and answers from a table (nothing for unknown methods).
#include <map>
#include <string>
#include <vector>

#include "game/platform/HostActivity.h"
#include "game/shell/MyUtils.h"

class RecordingHost : public HostActivity {
public:
    struct CallRecord {
        std::string method;
        std::vector<Value> args;
    };

    RecordingHost() {
        previous_ = gActivity;
        gActivity = this;
        MyUtils::_IgnoreAndroid = false;
    }
    ~RecordingHost() override { gActivity = previous_; }
    RecordingHost(const RecordingHost&) = delete;
    RecordingHost& operator=(const RecordingHost&) = delete;

    Value Call(const std::string& method, const std::vector<Value>& args) override {
        calls.push_back({method, args});
        auto it = answers.find(method);
        return it == answers.end() ? Value{} : it->second;
    }

    std::vector<std::string> Methods() const {
        std::vector<std::string> out;
        for (const auto& c : calls) out.push_back(c.method);
        return out;
    }
    int Count(const std::string& method) const {
        int n = 0;
        for (const auto& c : calls) n += c.method == method;
        return n;
    }

    std::vector<CallRecord> calls;
    /// The debug switches answer off unless a test says otherwise.
    std::map<std::string, Value> answers{{"isLogDebug", false}, {"isUiDebug", false}};

private:
    HostActivity* previous_ = nullptr;
};
