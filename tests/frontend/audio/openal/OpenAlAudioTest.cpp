/*
 * Plays made-up clips through the OpenAL backend and counts the voices in use, skipping when no
 * device opens. The playable clips last five seconds, long enough not to run out before the counts
 * are read.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/openal/OpenAlAudio.h"

namespace {

std::shared_ptr<const qe::AudioClip> Tone(float seconds) {
    auto clip = std::make_shared<qe::AudioClip>();
    clip->name = "tone";
    clip->sampleRate = 22050;
    clip->channels = 1;
    // A constant level is enough, since the tests count voices and do not listen: five seconds
    // make 110250 samples.
    clip->samples.assign(size_t(seconds * 22050), 1000);
    return clip;
}

// Runs with OpenAL Soft's null driver (as CI does): mixing happens, nothing is heard.
TEST(OpenAlAudio, OneShotsOverlapAndStopByGroup) {
    auto audio = qe::OpenAlAudio::Open();
    if (!audio) GTEST_SKIP() << "no OpenAL device";
    auto clip = Tone(5);
    audio->Play(clip, 1, 1);
    audio->Play(clip, 0.5f, 1);
    audio->Play(Tone(5), 1, 2);
    EXPECT_EQ(audio->Playing(), 3);
    audio->StopGroup(1);
    EXPECT_EQ(audio->Playing(), 1);
    // The voice of group 2 is still playing, so these requests go six past the limit.
    for (int i = 0; i < qe::OpenAlAudio::kMaxVoices + 5; ++i) audio->Play(clip, 1, 3);
    EXPECT_EQ(audio->Playing(), qe::OpenAlAudio::kMaxVoices) << "voices are capped, not grown without end";
}

TEST(OpenAlAudio, MalformedClipsAreIgnored) {
    auto audio = qe::OpenAlAudio::Open();
    if (!audio) GTEST_SKIP() << "no OpenAL device";
    auto bad = std::make_shared<qe::AudioClip>();
    bad->channels = 6;
    bad->sampleRate = 44100;
    // 600 samples divide evenly into 100 frames of six channels, so the channel count is the odd
    // thing about this clip.
    bad->samples.assign(600, 0);
    audio->Play(bad, 1, 1);
    audio->Play(nullptr, 1, 1);
    audio->Play(std::make_shared<qe::AudioClip>(), 1, 1);
    EXPECT_EQ(audio->Playing(), 0);
}

}  // namespace
