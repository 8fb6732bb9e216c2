/*
 * Turns the command line into HostOptions and supplies the help text. Parse walks the arguments
 * once from left to right, and an option with a value consumes the argument after it. Results
 * gather in a local copy that reaches the caller only after every check has passed, so a failed
 * parse leaves the caller's options untouched. Conflicts between options are tested after the
 * loop, which makes their order on the command line irrelevant.
 */
#include "host/HostOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "game/data/DataMgr.h"

// Both pointers must be valid. `error` is written only on failure, and the first problem found
// ends the parse. When a value option is repeated, the last one counts.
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
            // The bounds test must come first, since it guards the read of args[i + 1]. The value
            // is not compared with option names: "--data-dir --headless" takes "--headless" as the
            // folder.
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                *error = "--data-dir needs a folder";
                return false;
            }
            // Advancing i here keeps the loop from reading the value as an option of its own.
            o.dataDir = args[++i];
        } else if (a == "--server") {
            // Only the scheme is checked here, and only in lower case.
            if (i + 1 >= args.size() ||
                !(args[i + 1].starts_with("https://") || args[i + 1].starts_with("http://"))) {
                *error = "--server needs the server's base URL (http:// or https://)";
                return false;
            }
            o.serverUrl = args[++i];
        } else if (a == "--server-ca") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                *error = "--server-ca needs a certificate file";
                return false;
            }
            o.serverCa = args[++i];
        } else if (a == "--record" || a == "--replay") {
            // The two options share this branch but fill different fields. Giving both is refused
            // after the loop.
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                *error = a == "--record" ? "--record needs a folder" : "--replay needs a replay file";
                return false;
            }
            (a == "--record" ? o.recordDir : o.replayFile) = args[++i];
        } else if (a == "--assets") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                *error = "--assets needs a folder";
                return false;
            }
            o.assetsDir = args[++i];
        } else if (a == "--frames") {
            // Null when the option is the last argument; otherwise i already stands on the value.
            const std::string* v = i + 1 < args.size() ? &args[++i] : nullptr;
            int n = 0;
            auto r = v ? std::from_chars(v->data(), v->data() + v->size(), n) : std::from_chars_result{};
            // !v has to be tested first: the placeholder result counts as success, and the later
            // terms read through v. The pointer comparison demands that the whole text was used,
            // so "12x", which parses as 12 and stops at the x, is refused. Zero frames are
            // accepted.
            if (!v || r.ec != std::errc() || r.ptr != v->data() + v->size() || n < 0) {
                *error = "--frames needs a whole number of frames";
                return false;
            }
            o.frames = n;
            // Lets an explicit count be told from the default, even when the two are equal.
            o.framesGiven = true;
        } else if (a == "--screenshot") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                *error = "--screenshot needs a file name";
                return false;
            }
            o.screenshot = args[++i];
        } else if (a == "--autoplay") {
            std::string why;
            // `why` is filled only when there was a value to parse, hence the separate text for a
            // missing one. i is not advanced in this test, so the branch steps over the value
            // itself at its end.
            if (i + 1 >= args.size() || !LevelRange::Parse(args[i + 1], 500, &o.autoplayLevels, &why)) {
                *error = "--autoplay: " + (i + 1 < args.size() ? why : std::string("needs levels FROM-TO"));
                return false;
            }
            o.autoplay = true;
            ++i;
        } else if (a == "--random-play") {
            std::string why;
            if (i + 1 >= args.size() || !LevelRange::Parse(args[i + 1], 500, &o.autoplayLevels, &why)) {
                *error =
                    "--random-play: " + (i + 1 < args.size() ? why : std::string("needs levels FROM-TO"));
                return false;
            }
            o.autoplay = true;
            // Random play sets autoplay as well, so the conflict check after the loop covers it
            // without naming it. Both options write the same level range: with "--random-play 1-5
            // --autoplay 6-9" the bot plays 6-9, still at random.
            o.randomPlay = true;
            ++i;
        } else if (a == "--seed" || a == "--swipes") {
            const std::string* v = i + 1 < args.size() ? &args[++i] : nullptr;
            long n = 0;
            auto r = v ? std::from_chars(v->data(), v->data() + v->size(), n) : std::from_chars_result{};
            // The limits of 1 and 1000000000 fit both uint32_t and int, so the casts below cannot
            // change the value.
            if (!v || r.ec != std::errc() || r.ptr != v->data() + v->size() || n < 1 || n > 1000000000) {
                *error = a + " needs a whole number of one or more";
                return false;
            }
            if (a == "--seed")
                o.seed = uint32_t(n);
            else
                o.randomSwipes = int(n);
        } else if (a == "--loops") {
            const std::string* v = i + 1 < args.size() ? &args[++i] : nullptr;
            int n = 0;
            auto r = v ? std::from_chars(v->data(), v->data() + v->size(), n) : std::from_chars_result{};
            // Zero is refused, as it would leave the bot with nothing to play.
            if (!v || r.ec != std::errc() || r.ptr != v->data() + v->size() || n < 1) {
                *error = "--loops needs a whole number of one or more";
                return false;
            }
            o.loops = n;
        } else if (a == "--quality") {
            // A missing value becomes an empty string, which fails the comparison below, so
            // missing and misspelt values share one message.
            const std::string v = i + 1 < args.size() ? args[++i] : "";
            if (v != "low" && v != "high") {
                *error = "--quality needs low or high";
                return false;
            }
            o.highQuality = v == "high";
        } else if (a == "--palette") {
            const std::string v = i + 1 < args.size() ? args[++i] : "";
            if (v != "normal" && v != "colorblind") {
                *error = "--palette needs normal or colorblind";
                return false;
            }
            // Takes the constants from DataMgr so that the stored value means the same here as in
            // the settings.
            o.palette = v == "colorblind" ? DataMgr::kPaletteColorBlind : DataMgr::kPaletteNormal;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--showcase") {
            o.showcase = true;
        } else if (a == "--open-city") {
            o.openCity = true;
        } else if (a == "--city-view") {
            const std::string v = i + 1 < args.size() ? args[++i] : "";
            float xyz[3] = {0, 0, 0};
            // strtof needs terminated text, which data() of a std::string provides.
            const char* at = v.data();
            const char* end = v.data() + v.size();
            bool ok = !v.empty();
            // strtof: the browser build's library has no floating-point from_chars.
            for (int k = 0; k < 3 && ok; ++k) {
                char* stop = nullptr;
                xyz[k] = std::strtof(at, &stop);
                // The first two numbers must be followed by a comma and the third by the end of
                // the text. "24,8,60" passes, while "24,8" fails at its second number because no
                // comma follows. isfinite refuses "inf" and "nan", which strtof would accept.
                ok =
                    stop != at && std::isfinite(xyz[k]) && (k < 2 ? stop < end && *stop == ',' : stop == end);
                // Steps over the comma to the next number; after the third the loop ends and the
                // pointer is not used again.
                at = stop + 1;
            }
            // Distances of exactly 25 and 60 are accepted.
            if (!ok || xyz[2] < 25 || xyz[2] > 60) {
                *error = "--city-view needs X,Z,DISTANCE with the distance 25 to 60, such as 24,8,60";
                return false;
            }
            // Accepted without --open-city too; DesktopHost applies the view only once a city
            // camera exists.
            o.cityView = true;
            o.cityViewX = xyz[0];
            o.cityViewZ = xyz[1];
            o.cityViewDistance = xyz[2];
        } else if (a == "--size") {
            const std::string v = i + 1 < args.size() ? args[++i] : "";
            size_t x = v.find('x');
            int w = 0, h = 0;
            bool ok = x != std::string::npos;
            // Without an 'x' there is no split point, and the pointers below would be meaningless.
            if (ok) {
                auto rw = std::from_chars(v.data(), v.data() + x, w);
                auto rh = std::from_chars(v.data() + x + 1, v.data() + v.size(), h);
                // Each half must be used up entirely: "720x" fails for want of height digits, and
                // "7x2x0" because the height stops at the second x. Each side may be 1 to 8192.
                ok = rw.ec == std::errc() && rw.ptr == v.data() + x && rh.ec == std::errc() &&
                     rh.ptr == v.data() + v.size() && w > 0 && h > 0 && w <= 8192 && h <= 8192;
            }
            if (!ok) {
                *error = "--size needs WIDTHxHEIGHT in pixels, such as 720x1280";
                return false;
            }
            o.width = w;
            o.height = h;
        } else {
            *error = "unknown argument: " + a;
            return false;
        }
    }
    // The autoplay flag stands for both --autoplay and --random-play here.
    if (!o.replayFile.empty() && (!o.recordDir.empty() || o.autoplay || o.showcase)) {
        *error =
            "--replay plays a recorded run on its own: no --record, --autoplay, --random-play or --showcase";
        return false;
    }
    *out = o;
    return true;
}

// Written by hand beside Parse: a new option or a changed default has to be entered here as well,
// since nothing ties the text to the fields.
const char* HostOptions::Usage() {
    return "usage: quillon [--log-debug] [--ui-debug] [--quick-video] [--data-dir DIR] [--assets DIR]\n"
           "               [--frames N] [--screenshot FILE] [--headless] [--size WxH] [--quality low|high]\n"
           "               [--palette normal|colorblind]\n"
           "               [--showcase] [--open-city [--city-view X,Z,D]] [--autoplay FROM-TO [--loops N]]\n"
           "               [--random-play FROM-TO [--seed N] [--swipes N]]\n"
           "               [--server URL [--server-ca FILE]] [--record DIR | --replay FILE]\n"
           "  --log-debug    the host reports diagnostics logging on\n"
           "  --ui-debug     the host reports the debug controls on\n"
           "  --quick-video  rewarded videos finish at once\n"
           "  --data-dir DIR keep the player's progress in DIR (default $XDG_DATA_HOME/quillon)\n"
           "  --assets DIR   read the game's content from DIR (default the built-in assets folder)\n"
           "  --frames N     frames to run (headless default 600; a window runs until closed)\n"
           "  --screenshot FILE  draw offscreen and write frame N as a PNG\n"
           "  --headless     no window, no drawing\n"
           "  --size WxH     screen size in pixels (default 720x1280)\n"
           "  --quality low|high  low draws the 3D scene at half size with lighter shadows (default high)\n"
           "  --palette normal|colorblind  the car palette, stored as the settings switch stores it\n"
           "  --showcase     the renderer's showcase scene instead of the game\n"
           "  --open-city    press the city button once the puzzle screen is up (level 4 on)\n"
           "  --city-view X,Z,D  then look at the city's point (X, Z) from distance D (25 to 60)\n"
           "  --autoplay FROM-TO     the bot plays the recorded wins of these levels headless\n"
           "  --loops N              times the bot plays through its levels (default 1)\n"
           "  --random-play FROM-TO  the bot plays random swipes, the traffic watched every physics step\n"
           "  --seed N, --swipes N   random play's seed and most swipes a level (default 1 and 30)\n"
           "  --record DIR   record every level run into DIR, one replay file a run\n"
           "  --replay FILE  play a recorded run back (headless or in a window) and compare its outcome\n"
           "  --server URL   development only: the game-server exchange talks to URL (quillon-devserver)\n"
           "  --server-ca FILE  trust only this certificate authority for the server\n";
}
