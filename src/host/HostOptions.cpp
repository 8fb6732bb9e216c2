#include "host/HostOptions.h"

#include <charconv>

bool HostOptions::Parse(const std::vector<std::string>& args, HostOptions* out, std::string* error) {
    HostOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--log-debug") {
            o.logDebug = true;
        } else if (a == "--ui-debug") {
            o.uiDebug = true;
        } else if (a == "--quick-video") {
            o.quickVideo = true;
        } else if (a == "--data-dir") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                *error = "--data-dir needs a folder";
                return false;
            }
            o.dataDir = args[++i];
        } else if (a == "--frames") {
            const std::string* v = i + 1 < args.size() ? &args[++i] : nullptr;
            int n = 0;
            auto r = v ? std::from_chars(v->data(), v->data() + v->size(), n) : std::from_chars_result{};
            if (!v || r.ec != std::errc() || r.ptr != v->data() + v->size() || n < 0) {
                *error = "--frames needs a whole number of frames";
                return false;
            }
            o.frames = n;
        } else {
            *error = "unknown argument: " + a;
            return false;
        }
    }
    *out = o;
    return true;
}

const char* HostOptions::Usage() {
    return "usage: quillon [--log-debug] [--ui-debug] [--quick-video] [--data-dir DIR] [--frames N]\n"
           "  --log-debug    the host reports diagnostics logging on\n"
           "  --ui-debug     the host reports the debug controls on\n"
           "  --quick-video  rewarded videos finish at once\n"
           "  --data-dir DIR keep the player's progress in DIR (default $XDG_DATA_HOME/quillon)\n"
           "  --frames N     frames to run without a window (default 600)\n";
}
