/*
 * Checks that the player's stored switches for vibration and sound decide what reaches the host
 * and the audio backend. The vibration switch is changed while the game objects live; the sound
 * switch is stored before they are created.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "fakes/RecordingHost.h"
#include "game/data/DataMgr.h"
#include "game/data/MyWxPrefs.h"
#include "game/data/PrefsFolder.h"
#include "game/platform/SoundMgr.h"
#include "game/shell/DontDestroy.h"

namespace {

class PlayerSwitches : public ::testing::Test {
protected:
    void SetUp() override { qe::Log::SetQuiet(true); }
    void TearDown() override { qe::Log::SetQuiet(false); }
    // Members are destroyed in reverse order, so the world goes first, while the host and the
    // preferences folder still exist.
    PrefsFolder folder;
    RecordingHost host;
    qe::World world;
};

TEST_F(PlayerSwitches, VibrationFollowsTheStoredSwitchForShortAndLong) {
    DataMgr* data = DontDestroy::Create(world)->GetDataMgr();
    SoundMgr* sound = world.CreateObject("Sound")->AddComponent<SoundMgr>();
    struct Case {
        int vibrateSign;
        bool bShort;
        int hostCalls;
    };
    const Case cases[] = {{0, true, 0}, {0, false, 0}, {1, true, 1}, {1, false, 1}};
    for (const Case& c : cases) {
        data->SetVibrate(c.vibrateSign);
        // Cleared in each round, so the count and calls[0] belong to this case alone.
        host.calls.clear();
        sound->Vibrate(c.bShort);
        ASSERT_EQ(host.Count("vibrator"), c.hostCalls) << c.vibrateSign << " " << c.bShort;
        if (c.hostCalls) {
            EXPECT_EQ(std::get<int64_t>(host.calls[0].args.at(0)), 100);
        }
    }
}

TEST_F(PlayerSwitches, StoredSoundOffKeepsEffectsSilentFromTheStart) {
    // Must come before the objects are created, since the test is about the value they start with.
    MyWxPrefs::SetInt("SoundSign", 0);
    // The backend passes to qe::Audio, and this pointer is only for reading the count. It is valid
    // until SetBackend(nullptr) below.
    auto* silent = new qe::SilentAudio;
    qe::Audio::SetBackend(std::unique_ptr<qe::AudioBackend>(silent));
    DontDestroy::Create(world);
    SoundMgr* sound = world.CreateObject("Sound")->AddComponent<SoundMgr>();
    sound->PlayBtnSound();
    sound->PlayWin();
    EXPECT_EQ(silent->Plays(), 0);
    sound->ToggleMusic(true);
    sound->PlayBtnSound();
    EXPECT_EQ(silent->Plays(), 1);
    qe::Audio::SetBackend(nullptr);
}

}  // namespace
