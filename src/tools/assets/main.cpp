// quillon-assets check [--root DIR]: reads every template, scene, material and sprite, and the resource
// catalogues, and reports every error.
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/assets/AssetCheck.h"
#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "game/resources/RegisterGameTypes.h"
#include "game/resources/ResCatalog.h"

namespace {
// Status 2 marks a bad command line, apart from 1 for errors found in the assets.
int Usage() {
    std::fprintf(stderr, "usage: quillon-assets check [--root DIR]\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::string_view(argv[1]) != "check") return Usage();
    std::string root = qe::AssetLoader::DefaultRoot();
    for (int i = 2; i < argc; ++i) {
        std::string_view arg = argv[i];
        // A trailing --root without a folder fails the i + 1 test and ends in the usage text.
        if (arg == "--root" && i + 1 < argc)
            root = argv[++i];
        else
            return Usage();
    }
    qe::Log::SetQuiet(true);
    // The game's types are registered before the loader and the check start, so that they are
    // known when assets naming them are read.
    RegisterGameTypes(qe::TypeRegistry::Global());
    qe::AssetLoader loader(root);
    std::printf("checking %s\n", root.c_str());
    qe::AssetCheckReport report = qe::CheckAssets(loader);
    for (const char* name : {"ResList", "ResQueueList", "ManualList", "PendingResList"}) {
        std::string key = qe::Format("Quillon/Config/{0}.xml", name);
        std::optional<std::string> text = loader.ReadText(key);
        try {
            // Throwing the parser's own error type sends a missing file and a malformed one to the
            // same handler, which tells them apart by whether text holds a value.
            if (!text) throw ResCatalog::Error("cannot be read");
            ResCatalog::Parse(*text, "assets/" + key);
        } catch (const ResCatalog::Error& e) {
            report.errors.push_back(text ? e.what() : "assets/" + key + ": cannot be read");
        }
        // A catalogue counts as checked even when it failed, so this loop adds four to the total
        // whatever happens.
        ++report.checked;
    }
    for (const std::string& e : report.errors) std::printf("%s\n", e.c_str());
    std::printf("%d files checked, %zu errors\n", report.checked, report.errors.size());
    return report.errors.empty() ? 0 : 1;
}
