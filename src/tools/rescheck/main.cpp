// quillon-rescheck [--root DIR] [--src DIR]: checks the resource catalogues against the names the game asks
// for; lists the names whose assets are still pending and every fault, exit status 1 on any fault.
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "game/resources/RegisterGameTypes.h"
#include "game/resources/ResCatalogCheck.h"

int main(int argc, char** argv) {
    std::string root = qe::AssetLoader::DefaultRoot();
    std::string src;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--root" && i + 1 < argc) {
            root = argv[++i];
        } else if (arg == "--src" && i + 1 < argc) {
            src = argv[++i];
        } else {
            std::fprintf(stderr, "usage: quillon-rescheck [--root DIR] [--src DIR]\n");
            return 2;
        }
    }
    qe::Log::SetQuiet(true);
    RegisterGameTypes(qe::TypeRegistry::Global());
    qe::AssetLoader loader(root);
    auto requests = ResCatalogCheck::BuiltNames();
    if (!src.empty())
        for (auto& r : ResCatalogCheck::RequestsInSource(src)) requests.push_back(std::move(r));
    ResCatalogCheck::Report report = ResCatalogCheck::Run(loader, requests);
    for (const std::string& name : report.pending) std::printf("pending: %s\n", name.c_str());
    for (const std::string& e : report.errors) std::printf("%s\n", e.c_str());
    std::printf("%d catalogue entries, %d requests, %zu names pending, %zu errors\n", report.entries,
                report.requests, report.pending.size(), report.errors.size());
    return report.errors.empty() ? 0 : 1;
}
