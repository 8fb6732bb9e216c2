/*
 * Compares whether recording is wanted with whether a recorder exists and acts only on a
 * difference, so repeated checks do no harm. File names collect across all recorders started in
 * turn.
 */
#include "host/ReplaySwitch.h"

#include <filesystem>

#include "game/data/DataMgr.h"
#include "game/data/MyWxPrefs.h"
#include "game/shell/DontDestroy.h"

ReplaySwitch::ReplaySwitch(qe::World& world, std::string fixedFolder, bool quickVideo)
    : world_(world), fixedFolder_(std::move(fixedFolder)), quickVideo_(quickVideo) {
    Check();
}

void ReplaySwitch::Check() {
    DataMgr* data = DontDestroy::Instance ? DontDestroy::Instance->GetDataMgr() : nullptr;
    bool wanted = !fixedFolder_.empty() || (data && data->GetReplay() == 1);
    if (wanted && !recorder_) {
        std::string folder = !fixedFolder_.empty()
                                 ? fixedFolder_
                                 : (std::filesystem::path(MyWxPrefs::DataFolder()) / kFolder).string();
        recorder_ = std::make_unique<ReplayRecorder>(world_, folder, quickVideo_);
    } else if (!wanted && recorder_) {
        Stop();
    }
}

void ReplaySwitch::Stop() {
    recorder_->Finish();
    // Names are copied after Finish has closed the open run and before the recorder that holds
    // them is destroyed.
    for (const std::string& file : recorder_->Written()) written_.push_back(file);
    recorder_.reset();
}

void ReplaySwitch::Finish(std::FILE* out) {
    if (recorder_) Stop();
    if (!out) return;
    for (const std::string& file : written_) std::fprintf(out, "recorded %s\n", file.c_str());
    // Cleared once printed, so a second call does not repeat them.
    written_.clear();
}
