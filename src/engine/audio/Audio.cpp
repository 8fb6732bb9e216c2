/*
 * Sends playback through one process-wide backend that can be swapped at run time. Each
 * default-constructed AudioPlayer draws a fresh group number, which tags its sounds and is what
 * Stop() hands to the backend.
 */
#include "engine/audio/Audio.h"

#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"

namespace qe {
namespace {
// Never holds null: it starts with SilentAudio, and SetBackend puts SilentAudio back when given
// null.
std::unique_ptr<AudioBackend>& Slot() {
    static std::unique_ptr<AudioBackend> backend = std::make_unique<SilentAudio>();
    return backend;
}
int gNextGroup = 1;
}  // namespace

AudioBackend& Audio::Backend() {
    return *Slot();
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    Slot() = backend ? std::move(backend) : std::make_unique<SilentAudio>();
}

// "Assets/a.wav" becomes the default root plus "/a.wav"; other strings pass through unchanged.
std::string Audio::PathOf(std::string_view keyOrPath) {
    constexpr std::string_view kPrefix = "Assets/";
    if (keyOrPath.starts_with(kPrefix))
        return AssetLoader::DefaultRoot() + "/" + std::string(keyOrPath.substr(kPrefix.size()));
    return std::string(keyOrPath);
}

std::shared_ptr<const AudioClip> Audio::Load(std::string_view keyOrPath) {
    std::string error;
    auto clip = LoadWav(PathOf(keyOrPath), &error);
    // Failure is logged and yields null, which PlayOneShot ignores.
    if (!clip) Log::Error(Format("sound cannot be loaded: {0}", error));
    return clip;
}

AudioPlayer::AudioPlayer() : group_(gNextGroup++) {}

void AudioPlayer::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale) {
    if (clip) Audio::Backend().Play(clip, volume * volumeScale, group_);
}

void AudioPlayer::Stop() {
    Audio::Backend().StopGroup(group_);
}

}  // namespace qe
