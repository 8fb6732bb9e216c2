/*
 * Covers the WAV codec and the audio player without a sound device. A small clip is encoded and
 * decoded again, then damaged copies of its bytes are fed to the decoder to check the error text.
 * For the player, a fake backend records voices in a list owned by the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"

namespace {

qe::AudioClip Stereo() {
    qe::AudioClip c;
    c.sampleRate = 8000;
    c.channels = 2;
    // Two interleaved channels make these six values three frames. They include both ends of the
    // 16-bit range, where clipping or a sign error would show.
    c.samples = {0, -1, 32767, -32768, 1234, -4321};
    return c;
}

TEST(Wav, SixteenBitClipsSurviveEncodeAndDecode) {
    qe::AudioClip in = Stereo();
    std::string error;
    auto out = qe::DecodeWav(qe::EncodeWav(in), "stereo.wav", &error);
    ASSERT_TRUE(out) << error;
    EXPECT_EQ(out->samples, in.samples);
    EXPECT_EQ(out->channels, 2);
    EXPECT_EQ(out->sampleRate, 8000);
    EXPECT_EQ(out->Frames(), 3u);
}

TEST(Wav, MalformedFilesAreRefusedWithTheFileAndTheFault) {
    std::string good = qe::EncodeWav(Stereo());
    std::string floatFormat = good;
    // In the WAV header byte 20 is the low byte of the format tag, where 3 means floating point,
    // and byte 22 that of the channel count.
    floatFormat[20] = 3;
    std::string threeChannels = good;
    threeChannels[22] = 3;
    struct Case {
        std::string bytes;
        const char* fault;
    };
    // Dropping the last 4 bytes leaves a data chunk that declares more than is there. The first 36
    // bytes are the 12-byte RIFF header and the 24-byte format chunk, so no data chunk follows.
    const Case cases[] = {
        {"", "not a RIFF/WAVE file"},
        {"RIFFxxxxAVI LIST", "not a RIFF/WAVE file"},
        {good.substr(0, good.size() - 4), "runs past the end"},
        {good.substr(0, 36), "no data chunk"},
        {floatFormat, "only PCM"},
        {threeChannels, "channel count"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(qe::DecodeWav(c.bytes, "bad.wav", &error)) << c.fault;
        EXPECT_NE(error.find("bad.wav: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(qe::LoadWav("/no/such/file.wav", &error));
    EXPECT_NE(error.find("/no/such/file.wav"), std::string::npos);
}

// Keeps every voice so the test sees overlaps and stops.
struct Voices : qe::AudioBackend {
    struct Voice {
        std::string clip;
        int group;
    };
    // Not owned: the backend is handed over to Audio, so the test keeps the list itself and reads
    // it from outside.
    std::vector<Voice>* live;
    explicit Voices(std::vector<Voice>* l) : live(l) {}
    void Play(const std::shared_ptr<const qe::AudioClip>& clip, float, int group) override {
        live->push_back({clip->name, group});
    }
    void StopGroup(int group) override {
        std::erase_if(*live, [group](const Voice& v) { return v.group == group; });
    }
};

TEST(AudioPlayer, OneShotsOverlapAndStopSilencesOnlyItsOwn) {
    std::vector<Voices::Voice> live;
    qe::Audio::SetBackend(std::make_unique<Voices>(&live));
    auto clip = std::make_shared<qe::AudioClip>(Stereo());
    qe::AudioPlayer effects, other;
    effects.PlayOneShot(clip);
    effects.PlayOneShot(clip);
    other.PlayOneShot(clip);
    effects.PlayOneShot(nullptr);
    // The null clip adds no voice, so three remain from four calls.
    EXPECT_EQ(live.size(), 3u);
    effects.Stop();
    EXPECT_EQ(live.size(), 1u);
    // Takes the backend out before the list it points to goes out of scope.
    qe::Audio::SetBackend(nullptr);
}

}  // namespace
