/*
 * Checks that a button wired through UIExtend::Excute plays its click sound before running its
 * action. A fake audio backend and the button's action write to the same list, so comparing that
 * list checks the order as well as the contents.
 */
#include "game/ui/UIExtend.h"

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "game/platform/SoundMgr.h"

namespace {

struct Speaker : qe::AudioBackend {
    // Not owned: the list must outlive the backend.
    std::vector<std::string>* heard;
    explicit Speaker(std::vector<std::string>* h) : heard(h) {}
    void Play(const std::shared_ptr<const qe::AudioClip>& clip, float, int) override {
        heard->push_back(clip->name);
    }
    void StopGroup(int) override {}
};

TEST(UIExtend, AButtonClicksBeforeItActs) {
    std::vector<std::string> heard;
    qe::Audio::SetBackend(std::make_unique<Speaker>(&heard));
    qe::World world;
    SoundMgr* sound = world.CreateObject("Sound")->AddComponent<SoundMgr>();
    auto* button = world.CreateObject("Btn_Close")->AddComponent<qe::Button>();
    UIExtend::Excute(button, [&] { heard.push_back("closed"); });
    button->onClick.Invoke();
    EXPECT_EQ(heard, (std::vector<std::string>{sound->fx_Btn->name, "closed"}));
    // The backend is global and still points at the local list, so it is removed before that list
    // goes out of scope.
    qe::Audio::SetBackend(nullptr);
}

}  // namespace
