// The game's entry point in the browser. The page's address may carry the desktop's switches after "?",
// joined by "&" ("quillon.html?--ui-debug&--data-dir=guest"). Everything made here lives as long as the page.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "game/data/MyWxPrefs.h"
#include "game/resources/GameBoot.h"
#include "host/DesktopHost.h"
#include "host/HostOptions.h"
#include "web/platform/WebFrontEnd.h"
#include "web/platform/WebPage.h"
#include "web/platform/WebTestHook.h"

extern "C" char* quillon_page_query();  // the address after "?", malloc'ed (src/web/page/)

namespace {

std::vector<std::string> QueryArgs() {
    char* raw = quillon_page_query();
    std::string query = raw;
    std::free(raw);
    std::vector<std::string> args;
    size_t start = 0;
    while (start < query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        std::string part = query.substr(start, end - start);
        size_t eq = part.find('=');
        if (eq != std::string::npos) {
            args.push_back(part.substr(0, eq));
            args.push_back(part.substr(eq + 1));
        } else if (!part.empty()) {
            args.push_back(part);
        }
        start = end + 1;
    }
    return args;
}

}  // namespace

int main() {
    HostOptions options;
    std::string error;
    if (!HostOptions::Parse(QueryArgs(), &options, &error)) {
        qe::Log::Error("quillon: " + error + " (in the page's address); starting without the switches");
        options = HostOptions();
    }
    if (!options.dataDir.empty()) MyWxPrefs::SetDataFolder(options.dataDir);

    auto* world = new qe::World;
    qe::EventSystem::Of(*world);
    auto* host = new DesktopHost(*world, options);
    host->ShowOverlay();
    auto* loader = new qe::AssetLoader(*world);
    GameBoot::Start(*world, *loader);
    WebTestHook::Install(*world, *loader);

    qe::WebFrontEndOptions fe;
    // The page draws the low quality unless its address asks for "?--quality high".
    std::vector<std::string> asked = QueryArgs();
    if (std::find(asked.begin(), asked.end(), "--quality") != asked.end() && options.highQuality)
        fe.quality = qe::RenderQuality::High();
    fe.keepRunning = [host] { return !host->Quit().QuitRequested(); };
    if (!qe::StartWebFrontEnd(*world, fe, &error)) {
        qe::Log::Error("Front end: " + error);
        WebPage::ShowError(error);
        return 1;
    }
    return 0;
}
