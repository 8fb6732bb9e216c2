/*
 * Loads the effect clips and plays them through one audio player, and passes vibration requests to
 * the host. On creation the clips come in first and then the stored sound switch; the header's
 * Play methods all end in PlayEffect, which checks that switch. Vibrate reads its own switch from
 * the player data at each call.
 */
#include "game/platform/SoundMgr.h"

#include <string>

#include "game/data/DataMgr.h"
#include "game/platform/MyAndroid.h"
#include "game/shell/DontDestroy.h"

namespace {
DataMgr* PlayerData() {
    return DontDestroy::Instance ? DontDestroy::Instance->GetDataMgr() : nullptr;
}
}  // namespace

void SoundMgr::OnCreate() {
    Instance = this;
    LoadClips();
    ReadSoundSwitch();
}

void SoundMgr::ReadSoundSwitch() {
    // Without player data the switch keeps its value, which starts as on.
    if (DataMgr* data = PlayerData()) _soundOn = data->GetSound() != 0;
}

void SoundMgr::Vibrate(bool) {
    DataMgr* data = PlayerData();
    if (data && data->GetVibrate() != 0) MyAndroid::Vibrate(kVibrateMs);
}

void SoundMgr::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

SoundMgr::Clip* SoundMgr::ClipByName(std::string_view name) {
    // Pairs with kClipNames by index, so both lists must keep one order: fx_Btn is entry 2 in
    // each.
    Clip* fields[] = {&fx_TrafficJam,     &fx_Fail,         &fx_Btn,     &fx_ThrustPerson, &fx_ThrustCar,
                      &fx_HandrailUp,     &fx_TaskAward,    &fx_Car,     &fx_Win,          &fx_Caidai,
                      &fx_TableFull,      &fx_UpgradeClick, &fx_GetCoin, &fx_BuildAppear,  &fx_GetAward,
                      &fx_FullBuildClick, &fx_ZeroClick};
    for (size_t i = 0; i < kClipNames.size(); ++i)
        if (name == kClipNames[i]) return fields[i];
    return nullptr;
}

void SoundMgr::LoadClips() {
    for (const char* name : kClipNames) {
        Clip* clip = ClipByName(name);
        if (!*clip) *clip = qe::Audio::Load(std::string(kClipFolder) + name + ".wav");
    }
}

void SoundMgr::ToggleMusic(bool open) {
    _soundOn = open;
    if (!open) m_SoundPlayer.Stop();
}

void SoundMgr::PlayEffect(const Clip& clip) {
    if (_soundOn) m_SoundPlayer.PlayOneShot(clip);
}
