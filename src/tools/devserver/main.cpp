// quillon-devserver: the development game server the game talks to with --server.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "tools/devserver/DevServer.h"
#include "tools/devserver/SqliteRankStore.h"

namespace {

// Printed after any argument that cannot be used; the defaults quoted here repeat those set in
// main and must change with them.
constexpr const char* kUsage =
    "usage: quillon-devserver [--db FILE] [--host ADDR] [--port N] [--prefix PATH] [--cert FILE --key FILE]\n"
    "  --db FILE      where players and scores are kept (default quillon-devserver.sqlite)\n"
    "  --host ADDR    address to listen on (default 127.0.0.1)\n"
    "  --port N       port (default 8480)\n"
    "  --prefix PATH  the base URL's path (default /release)\n"
    "  --cert, --key  serve HTTPS with this certificate and key (PEM)\n"
    "then: quillon --server http://127.0.0.1:8480/release\n";

}  // namespace

// Exit status is 2 for bad arguments, 1 when the store cannot be opened or the address cannot be
// served, and 0 once listening ends normally.
int main(int argc, char** argv) {
    std::string db = "quillon-devserver.sqlite", host = "127.0.0.1", prefix = "/release", cert, key;
    int port = 8480;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i past the value it takes, so the loop does not read that value as an option.
        // Returns false when the option is the last argument.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string number;
        // An unknown option falls through to false. For --port, atoi gives 0 for text that is not
        // a number, and the test for a positive value refuses it.
        bool ok = a == "--db"       ? value(db)
                  : a == "--host"   ? value(host)
                  : a == "--prefix" ? value(prefix)
                  : a == "--cert"   ? value(cert)
                  : a == "--key"    ? value(key)
                  : a == "--port"   ? value(number) && (port = std::atoi(number.c_str())) > 0
                                    : false;
        if (!ok) {
            std::fprintf(stderr, "quillon-devserver: bad argument %s\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    // True when exactly one of the two was given.
    if (cert.empty() != key.empty()) {
        std::fprintf(stderr, "quillon-devserver: --cert and --key go together\n");
        return 2;
    }
    try {
        // Declared before the server, which holds a reference to it and so has to be destroyed
        // first.
        SqliteRankStore store(db);
        DevServer server(store, prefix, DevServer::UtcToday);
        std::printf("quillon-devserver: %s://%s:%d%s, data in %s\n", cert.empty() ? "http" : "https",
                    host.c_str(), port, prefix.c_str(), db.c_str());
        // Listen blocks, so without the flush the line could stay in the buffer when stdout is a
        // pipe or file.
        std::fflush(stdout);
        if (!server.Listen(host, port, cert, key)) {
            std::fprintf(stderr, "quillon-devserver: cannot listen on %s:%d\n", host.c_str(), port);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillon-devserver: %s\n", e.what());
        return 1;
    }
    return 0;
}
