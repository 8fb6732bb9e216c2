#pragma once
// The one place where effects play and the device vibrates.
// Effects play only while the player's sound switch is on; the switch takes effect through ToggleMusic.
#include <array>
#include <memory>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"

class SoundMgr : public qe::Component {
public:
    static inline SoundMgr* Instance = nullptr;

    /// The effect clips, in the order of the clip fields below; each ships as "Assets/Audio/<name>.wav".
    static constexpr std::array<const char*, 17> kClipNames = {
        "fx_TrafficJam",     "fx_Fail",         "fx_Btn",     "fx_ThrustPerson", "fx_ThrustCar",
        "fx_HandrailUp",     "fx_TaskAward",    "fx_Car",     "fx_Win",          "fx_Caidai",
        "fx_TableFull",      "fx_UpgradeClick", "fx_GetCoin", "fx_BuildAppear",  "fx_GetAward",
        "fx_FullBuildClick", "fx_ZeroClick",
    };
    static constexpr const char* kClipFolder = "Assets/Audio/";
    static constexpr long kVibrateMs = 100;

    SoundMgr() = default;
    SoundMgr(const SoundMgr&) = delete;

    /// Music is never played; only the effects player is used.
    qe::AudioPlayer m_MusicPlayer;
    qe::AudioPlayer m_SoundPlayer;
    using Clip = std::shared_ptr<const qe::AudioClip>;
    Clip fx_TrafficJam, fx_Fail, fx_Btn, fx_ThrustPerson, fx_ThrustCar, fx_HandrailUp, fx_TaskAward, fx_Car,
        fx_Win, fx_Caidai, fx_TableFull, fx_UpgradeClick, fx_GetCoin, fx_BuildAppear, fx_GetAward,
        fx_FullBuildClick, fx_ZeroClick;

    void PlayBtnSound() { PlayEffect(fx_Btn); }
    void PlayTrafficJam() { PlayEffect(fx_TrafficJam); }
    void PlayCar() { PlayEffect(fx_Car); }
    void PlayThrustCar() { PlayEffect(fx_ThrustCar); }
    void PlayThrustPerson() { PlayEffect(fx_ThrustPerson); }
    void PlayHandrailUp() { PlayEffect(fx_HandrailUp); }
    void PlayWin() { PlayEffect(fx_Win); }
    void PlayFail() { PlayEffect(fx_Fail); }
    void PlayCaidai() { PlayEffect(fx_Caidai); }
    void PlayTableFull() { PlayEffect(fx_TableFull); }
    void PlayGetAward() { PlayEffect(fx_GetAward); }
    void PlayUpgradeClick() { PlayEffect(fx_UpgradeClick); }
    void PlayFullBuildClick() { PlayEffect(fx_FullBuildClick); }
    void PlayBuildAppear() { PlayEffect(fx_BuildAppear); }
    void PlayZeroClick() { PlayEffect(fx_ZeroClick); }
    void PlayTaskAward() { PlayEffect(fx_TaskAward); }
    void PlayGetCoin() { PlayEffect(fx_GetCoin); }

    /// The settings' sound switch changed: off silences what plays and every effect after it.
    void ToggleMusic(bool open);
    bool SoundOn() const { return _soundOn; }
    /// Asks the host for a 100 ms vibration while the player's vibration switch is on.
    void Vibrate(bool bShort);

    /// The clip field of an effect name, or null for an unknown name.
    Clip* ClipByName(std::string_view name);
    /// Loads every clip not set yet from the shipped files.
    void LoadClips();
    /// Takes the stored sound switch ("SoundSign"), as at start.
    void ReadSoundSwitch();

    void OnCreate() override;
    void OnDestroy() override;

private:
    void PlayEffect(const Clip& clip);

    bool _soundOn = true;
};
