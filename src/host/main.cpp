// The game's entry point: the desktop host stands in for the phone's activity. With a display the game
// opens a window; without one it runs headless. Screenshots are drawn offscreen at the exact screen size.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bot/Autoplay.h"
#include "engine/assets/AssetLoader.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/World.h"
#include "engine/render/gl/DesktopFrontEnd.h"
#include "engine/render/gl/GlContext.h"
#include "engine/ui/EventSystem.h"
#include "game/data/DataMgr.h"
#include "game/data/MyWxPrefs.h"
#include "game/diagnostics/ReplayFile.h"
#include "game/diagnostics/ReplayPlayer.h"
#include "game/online/MyHttp.h"
#include "game/resources/GameBoot.h"
#include "host/DesktopHost.h"
#include "host/HostOptions.h"
#include "host/ReplaySwitch.h"
#include "host/Showcase.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(HostOptions::Usage(), stdout);
        return 0;
    }
    HostOptions options;
    std::string error;
    if (!HostOptions::Parse(args, &options, &error)) {
        std::fprintf(stderr, "quillon: %s\n%s", error.c_str(), HostOptions::Usage());
        return 2;
    }
    std::optional<ReplayFile> replay;
    if (!options.replayFile.empty()) {
        try {
            replay = ReplayFile::Load(options.replayFile);
        } catch (const ReplayFile::Error& e) {
            std::fprintf(stderr, "quillon: %s\n", e.what());
            return 2;
        }
        // The recorded screen size and quickVideo replace whatever the command line gave. Setting
        // framesGiven keeps the no-display fallback below from turning a replay into an autoplay
        // run.
        options.width = replay->width;
        options.height = replay->height;
        options.quickVideo = replay->quickVideo;
        options.framesGiven = true;
    }
    // DisplayAvailable is asked last, so a screenshot, headless or autoplay run does not probe for
    // a display at all.
    bool display = options.screenshot.empty() && !options.headless && !options.autoplay &&
                   qe::GlContext::DisplayAvailable();
    // The bot steps in only when nothing on the command line says what to run; a frame count or
    // the showcase still runs headless further down.
    if (!display && options.screenshot.empty() && !options.headless && !options.framesGiven &&
        !options.autoplay && !options.showcase) {
        std::printf("Quillon: no display found; the bot plays levels 1-5 headless instead.\n");
        options.autoplay = true;
        options.autoplayLevels = {1, 5};
    }
    // The bot's progress (and a replay's) never mixes with a player's: it keeps its own store unless told
    // where.
    std::filesystem::path botData;
    if ((options.autoplay || replay) && options.dataDir.empty()) {
        // mkdtemp writes the final name over the XXXXXX in place, so the string must be writable,
        // and dir holds the real path afterwards.
        std::string dir = (std::filesystem::temp_directory_path() / "quillon-autoplay-XXXXXX").string();
        if (!mkdtemp(dir.data())) {
            std::fprintf(stderr, "quillon: cannot make a folder for the bot's progress in %s\n", dir.c_str());
            return 1;
        }
        // botData stays empty when the user chose the folder, so the clean-up after a run removes
        // only a folder made here.
        botData = dir;
        options.dataDir = dir;
    }
    // The folder is chosen before the palette is written, so that the setting lands in this run's
    // store.
    if (!options.dataDir.empty()) MyWxPrefs::SetDataFolder(options.dataDir);
    if (options.palette >= 0) MyWxPrefs::SetInt(DataMgr::kPaletteSign, options.palette);
    if (!options.serverUrl.empty()) {
        MyHttp::sServerUrl = options.serverUrl;
        // A certificate file takes effect only together with a server address.
        if (!options.serverCa.empty()) MyHttp::SetTransport(HttpTransport::CreateDefault(options.serverCa));
    }
    if (!options.assetsDir.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(options.assetsDir, ec)) {
            std::fprintf(stderr, "quillon: --assets %s is not a folder\n", options.assetsDir.c_str());
            return 2;
        }
        // This must come before the loader below is built, since that one is given no root of its
        // own.
        qe::AssetLoader::SetDefaultRoot(options.assetsDir);
    }
    qe::World world;
    world.screenWidth = options.width;
    world.screenHeight = options.height;
    std::unique_ptr<ReplayPlayer> player;
    // The file's contents move into the player here. The optional still tests true afterwards, but
    // its contents must not be used; the report below reads player->File() instead.
    if (replay) player = std::make_unique<ReplayPlayer>(world, std::move(*replay));
    // A replay records nothing; anything else records with --record, or while the settings switch is on.
    std::unique_ptr<ReplaySwitch> recording;
    // Exactly one of player and recording is set. The window and headless loops below use
    // recording without a null test because the replay branch returns before them.
    if (!player) recording = std::make_unique<ReplaySwitch>(world, options.recordDir, options.quickVideo);
    // Each ending that may have a recording calls this before it returns; the null test covers a
    // run with a player.
    auto finishRecording = [&] {
        if (recording) recording->Finish(stdout);
    };
    // One event system per world: whoever asks first makes it, so nobody can add a second.
    qe::EventSystem::Of(world);
    DesktopHost host(world, options);
    host.ShowOverlay();
    qe::AssetLoader loader(world);
    if (options.showcase)
        showcase::Build(world);
    else
        GameBoot::Start(world, loader);

    if (options.autoplay) {
        qe::HeadlessRunner runner(world);
        AutoplayOptions autoplay;
        autoplay.levels = options.autoplayLevels;
        autoplay.loops = options.loops;
        autoplay.random = options.randomPlay;
        autoplay.seed = options.seed;
        autoplay.swipes = options.randomSwipes;
        int status = autoplay.random ? Autoplay::RunRandom(runner, autoplay, stdout)
                                     : Autoplay::Run(runner, loader, autoplay, stdout);
        finishRecording();
        // The error_code overload keeps a failed removal from throwing, so the bot's own status is
        // still what the process returns.
        std::error_code ignored;
        if (!botData.empty()) std::filesystem::remove_all(botData, ignored);
        return status;
    }

    if (player) {
        if (display) {
            qe::FrontEndOptions fe;
            fe.width = options.width;
            fe.height = options.height;
            fe.quality = options.highQuality ? qe::RenderQuality::High() : qe::RenderQuality::Low();
            fe.windowScale = 1;  // the window is the recorded screen
            // The front end's measured step is ignored: a replay has to advance by the steps the
            // player hands out, whatever the speed of this machine.
            fe.beforeStep = [&player](float) { return player->NextDt(); };
            fe.keepRunning = [&] { return !player->Done() && !host.Quit().QuitRequested(); };
            // The window and the loop below feed the same NextDt values to the world, so a replay
            // can run with or without a display.
            qe::RunDesktop(world, fe);
        } else {
            while (!player->Done()) world.Step(player->NextDt());
        }
        std::error_code ignored;
        if (!botData.empty()) std::filesystem::remove_all(botData, ignored);
        const ReplayFile& f = player->File();
        // A fault is reported before any comparison, so the hashes are compared only for a replay
        // without one.
        if (!player->Fault().empty()) {
            std::printf("replay %s: %s\n", options.replayFile.c_str(), player->Fault().c_str());
            return 1;
        }
        // Sixteen hex digits and the terminator take 17 characters, so 20 are enough.
        char mine[20], theirs[20];
        std::snprintf(mine, sizeof mine, "%016llx", static_cast<unsigned long long>(player->Hash()));
        std::snprintf(theirs, sizeof theirs, "%016llx", static_cast<unsigned long long>(f.hash));
        // Exit status 0 means the replay matched its recording; a fault or a difference gives 1,
        // and a file that did not load gave 2 above.
        if (player->Same()) {
            std::printf("replay %s: level %d, %d frames: the recorded outcome (%s), world %s\n",
                        options.replayFile.c_str(), f.level, f.Frames(), player->Outcome().c_str(), mine);
            return 0;
        }
        std::printf(
            "replay %s: level %d, %d frames: differs from the recording\n"
            "  recorded: %s, world %s\n  replayed: %s, world %s\n",
            options.replayFile.c_str(), f.level, f.Frames(), f.outcome.c_str(), theirs,
            player->Outcome().c_str(), mine);
        return 1;
    }

    bool offscreen = !options.screenshot.empty();
    if (display || offscreen) {
        qe::FrontEndOptions fe;
        fe.width = options.width;
        fe.height = options.height;
        fe.offscreen = offscreen;
        // A screenshot run passes the frame count even if the user gave none. Otherwise -1 goes
        // in, and keepRunning ends the run when the host is asked to quit.
        fe.frames = options.framesGiven || !options.screenshot.empty() ? options.frames : -1;
        fe.screenshot = options.screenshot;
        fe.fixedStep = !options.screenshot.empty();
        fe.quality = options.highQuality ? qe::RenderQuality::High() : qe::RenderQuality::Low();
        fe.keepRunning = [&host] { return !host.Quit().QuitRequested(); };
        // Check comes first so that Recording() is asked about this very frame. While recording,
        // the world steps by the quantized value rather than the measured one, so the game runs on
        // the step the replay format works with.
        fe.beforeStep = [&recording](float dt) {
            recording->Check();
            return recording->Recording() ? ReplayFile::Quantize(dt) : dt;
        };
        int status = qe::RunDesktop(world, fe);
        // The recording is finished while the world and the host still exist; both are destroyed
        // on return.
        finishRecording();
        return status;
    }

    std::printf("Quillon: no display%s; running %d frames headless.\n",
                options.headless ? " asked for" : " found", options.frames);
    qe::HeadlessRunner runner(world);
    // A quit request can end the loop early, which is why the closing line prints the world's own
    // frame count instead of options.frames.
    for (int i = 0; i < options.frames && !host.Quit().QuitRequested(); ++i) {
        recording->Check();
        runner.Step();
    }
    std::printf("Quillon: ran %d frames (%.1f s of game time).\n", world.time.frameCount, world.time.time);
    finishRecording();
    return 0;
}
