/*
 * Runs the sound manager against a fake audio backend that lists the names of the clips started
 * since the last stop. This shows which effects get through, whether they overlap, and what
 * switching sound off does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/platform/SoundMgr.h"

namespace {

// Remembers which clips are sounding.
struct Speaker : qe::AudioBackend {
    std::vector<std::string>* playing;
    explicit Speaker(std::vector<std::string>* p) : playing(p) {}
    void Play(const std::shared_ptr<const qe::AudioClip>& clip, float, int) override {
        playing->push_back(clip->name);
    }
    // The group number is ignored, so a stop of any group empties the list.
    void StopGroup(int) override { playing->clear(); }
};

class Sound : public ::testing::Test {
protected:
    void SetUp() override { qe::Audio::SetBackend(std::make_unique<Speaker>(&playing)); }
    // The backend writes into a vector of this fixture, so it has to go before the fixture does.
    void TearDown() override { qe::Audio::SetBackend(nullptr); }
    std::vector<std::string> playing;
    qe::World world;
};

TEST_F(Sound, EveryShippedClipLoadsAndEffectsOverlap) {
    // Has to exist before the component is added, or errors logged while the clips load would be
    // missed.
    qe::LogCapture log;
    SoundMgr* sound = world.CreateObject("Sound")->AddComponent<SoundMgr>();
    EXPECT_EQ(SoundMgr::Instance, sound);
    EXPECT_EQ(log.Errors(), 0);
    for (const char* name : SoundMgr::kClipNames) {
        const SoundMgr::Clip* clip = sound->ClipByName(name);
        ASSERT_TRUE(clip && *clip) << name;
        EXPECT_GT((*clip)->Length(), 0.03f) << name;
        EXPECT_LT((*clip)->Length(), 1.5f) << name;
    }
    sound->PlayBtnSound();
    sound->PlayWin();
    // Both names are present, so starting the second effect did not stop the first.
    EXPECT_EQ(playing, (std::vector<std::string>{sound->fx_Btn->name, sound->fx_Win->name}));
}

TEST_F(Sound, TurningSoundOffSilencesNowAndLater) {
    SoundMgr* sound = world.CreateObject("Sound")->AddComponent<SoundMgr>();
    sound->PlayCaidai();
    sound->ToggleMusic(false);
    EXPECT_TRUE(playing.empty()) << "what was sounding stops";
    sound->PlayBtnSound();
    sound->PlayTrafficJam();
    EXPECT_TRUE(playing.empty());
    sound->ToggleMusic(true);
    sound->PlayGetCoin();
    // Exactly one: the effects asked for while sound was off are dropped, not played later.
    EXPECT_EQ(playing.size(), 1u);
}

}  // namespace
