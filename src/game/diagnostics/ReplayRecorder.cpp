/*
 * Turns live play into replay files. A level build announces itself through
 * LevelMgr::sRunStarting, which closes the open run and captures the starting state of the next.
 * From then on BeginFrame appends a time step for a frame and the input callbacks append events,
 * numbered from the frame the run began. The world is fingerprinted as a frame starts, before it
 * is known whether that frame will begin another run, so a finished run can be closed with the
 * state its own last frame left. Destruction finishes the open run before the hooks are taken off.
 */
#include "game/diagnostics/ReplayRecorder.h"

#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "game/data/DataMgr.h"
#include "game/diagnostics/WorldHash.h"
#include "game/level/LevelMgr.h"
#include "game/meta/RandomCoin.h"
#include "game/resources/AssetRefMgrString.h"
#include "game/resources/ManualCache.h"
#include "game/resources/ResCache.h"
#include "game/shell/DontDestroy.h"
#include "game/shell/GameRandom.h"
#include "game/shell/MyTimeUtils.h"

ReplayRecorder::ReplayRecorder(qe::World& world, std::string folder, bool quickVideo)
    : world_(world), folder_(std::move(folder)), quickVideo_(quickVideo) {
    // The game clock names the session, so a later session never writes over an earlier one's runs.
    std::time_t t = std::time_t(MyTimeUtils::Now() / 1000);
    // Broken down in UTC, so the stamp does not depend on the device's time zone.
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
    stamp_ = text;
    world_.AddSystem(this);
    world_.input.AddListener(this);
    LevelMgr::sRunStarting = [this](LevelMgr& mgr) { RunStarting(mgr); };
}

ReplayRecorder::~ReplayRecorder() {
    Finish();
    // The hook captured this, so it has to be emptied before the object is gone; a later level
    // build would otherwise call into a dead recorder.
    LevelMgr::sRunStarting = nullptr;
    world_.input.RemoveListener(this);
    world_.RemoveSystem(this);
}

// Returns nothing while the player data or either cache is missing. ReplayPlayer::Animate takes an
// empty list as not ready and asks again on a later frame.
std::vector<ReplayRecorder::Piece> ReplayRecorder::LevelPieces() {
    std::vector<Piece> pieces;
    DataMgr* player = DontDestroy::Instance ? DontDestroy::Instance->GetDataMgr() : nullptr;
    ResCache* cache = ResCache::Instance;
    ManualCache* manual = ManualCache::Instance;
    if (!player || !cache || !manual) return pieces;
    std::vector<std::string> manualNames = ManualCache::GetCarResKeys(player->CarIndex());
    for (const std::string& n : ManualCache::GetTerrainSceneRes(player->GetTerrainType()))
        manualNames.push_back(n);
    for (const std::string& name : manualNames)
        if (std::string key = manual->KeyOf(name); !key.empty()) pieces.push_back({name, key});
    std::vector<std::string> names =
        ResCache::PriorityNames(player->GetPlayLevel(), player->PersonIndex(), player->ParticleIndex());
    names.push_back("xiaxue");
    for (const std::string& name : names)
        if (name != "WinPanel" && cache->Contains(name)) pieces.push_back({name, cache->GetValue(name)});
    return pieces;
}

// Without a reference manager all pieces count as cold. Names are returned rather than loader
// keys, because ReplayPlayer matches them against Piece::name before it releases anything.
std::vector<std::string> ReplayRecorder::ColdPieces() {
    std::vector<std::string> cold;
    AssetRefMgrString* refs = AssetRefMgrString::Instance;
    for (const Piece& p : LevelPieces())
        if (!refs || !refs->IsLiving(p.key)) cold.push_back(p.name);
    return cold;
}

void ReplayRecorder::BeginFrame(float dt) {
    if (!run_) return;
    // The world still stands as the last frame left it: should this frame begin the next run, that is
    // how this one ended.
    lastHash_ = WorldHash::Of(world_);
    lastOutcome_ = WorldHash::Outcome(world_);
    run_->dts.push_back(dt);
    if (world_.screenWidth != width_ || world_.screenHeight != height_) {
        width_ = world_.screenWidth;
        height_ = world_.screenHeight;
        // The step was pushed just above, so a resize seen as the first recorded frame starts is
        // numbered 1, and ReplayPlayer applies it together with dts[0].
        ReplayEvent e;
        e.kind = ReplayEvent::Kind::Screen;
        e.frame = run_->Frames();
        e.width = width_;
        e.height = height_;
        run_->events.push_back(e);
    }
}

void ReplayRecorder::RunStarting(LevelMgr& mgr) {
    const int frame = world_.time.frameCount;
    if (run_) {
        // This frame's step belongs to the new run: the old one ended with the frame before.
        if (int(run_->dts.size()) == frame - startFrame_) run_->dts.pop_back();
        // With startFrame_ 100 and a new run at frame 105, five steps are cut to four, and events
        // numbered 5, which arrived in frame 105, go with the fifth.
        std::erase_if(run_->events, [&](const ReplayEvent& e) { return e.frame > run_->Frames(); });
        Close(lastHash_, lastOutcome_);
    }
    DataMgr* player = DontDestroy::Instance ? DontDestroy::Instance->GetDataMgr() : nullptr;
    // With no player data no run is opened, and BeginFrame and Add ignore what comes until the
    // next level build.
    if (!player) return;
    ++runNumber_;
    ReplayFile f;
    // A restored board changes how the level starts, so its time, steps and cars go into the file;
    // ReplayPlayer sets them again before it loads the scene.
    if (player->GetSaveTemp()) {
        f.board = true;
        f.boardTime = player->tempTime;
        f.boardWalk = player->tempWalk;
        f.boardCars = player->GetSaveTempCars();
    }
    f.level = player->GetPlayLevel();
    f.seed = GameRandom::CurrentSeed();
    // The members take the starting size too, so BeginFrame records only later changes.
    f.width = width_ = world_.screenWidth;
    f.height = height_ = world_.screenHeight;
    f.carSkin = player->CarIndex();
    f.personSkin = player->PersonIndex();
    f.trailSkin = player->ParticleIndex();
    f.quickVideo = quickVideo_;
    f.cityUsed = player->GetBuildUsed();
    f.cityGuideDone = player->GetBuildGuide();
    f.sceneStart = mgr.firstEnterGame;
    f.cold = ColdPieces();
    // Kept as an age, because a replay's clock reads differently: a cycle begun at 40 s in a run
    // starting at 52 s is stored as 12, and the replay sets it to its own time less 12.
    if (RandomCoin* coin = world_.FindComponent<RandomCoin>())
        f.coinCycle = world_.time.time - coin->CycleStart();
    f.phase = world_.FixedPhase();
    f.startDt = world_.time.unscaledDelta;
    run_ = std::move(f);
    startFrame_ = frame;
}

void ReplayRecorder::Add(ReplayEvent e) {
    if (!run_) return;
    // Input in the frame that built the level gets 0, which ReplayPlayer queues right at the
    // build; input three frames later gets 3.
    e.frame = world_.time.frameCount - startFrame_;
    run_->events.push_back(e);
}

void ReplayRecorder::OnPointer(const qe::PointerEvent& p) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Pointer;
    e.pointer = p;
    Add(e);
}

void ReplayRecorder::OnScroll(const qe::ScrollEvent& s) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Scroll;
    e.scroll = s;
    Add(e);
}

void ReplayRecorder::OnKey(const qe::KeyEvent& k) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Key;
    e.key = k;
    Add(e);
}

void ReplayRecorder::Finish() {
    // No further frame has begun, so the world itself is the end state; lastHash_ would be one
    // frame behind.
    if (run_) Close(WorldHash::Of(world_), WorldHash::Outcome(world_));
}

void ReplayRecorder::Close(uint64_t hash, const std::string& outcome) {
    ReplayFile f = std::move(*run_);
    // The run is closed here whatever happens below, so a failed write is not tried again by a
    // later Finish.
    run_.reset();
    // A run that never saw a frame of its own (a file skipped at once) tells nothing.
    if (f.dts.empty()) return;
    f.hash = hash;
    f.outcome = outcome;
    // An error here is not acted on: a folder that could not be made shows up as a failed write
    // below.
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    std::string path = (std::filesystem::path(folder_) /
                        qe::Format("{0}-level{1}-run{2}.replay", stamp_, f.level, runNumber_))
                           .string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << f.Write();
    out.close();
    // Closing flushes the buffered text, so a write error may appear only then; the test has to
    // come after it.
    if (!out) {
        fault_ = path + ": cannot be written";
        qe::Log::Error("replay: " + fault_);
        return;
    }
    written_.push_back(path);
}
