#pragma once
// One-shot sound playback behind a backend; the silent backend is the default, so the game runs anywhere.
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace qe {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// Starts `clip` at once on a voice of its own, mixed with whatever already plays.
    /// `group` names the player that started it, so that player can stop its own voices.
    virtual void Play(const std::shared_ptr<const AudioClip>& clip, float volume, int group) = 0;
    /// Stops every voice started with `group`.
    virtual void StopGroup(int group) = 0;
};

/// Plays nothing; counts what it was asked to play.
class SilentAudio : public AudioBackend {
public:
    void Play(const std::shared_ptr<const AudioClip>&, float, int) override { ++plays_; }
    void StopGroup(int) override {}
    int Plays() const { return plays_; }

private:
    int plays_ = 0;
};

namespace Audio {
/// The backend in use (a silent one until another is installed).
AudioBackend& Backend();
/// Installs `backend` (null restores the silent one).
void SetBackend(std::unique_ptr<AudioBackend> backend);
/// Loads a WAV clip by asset key ("Assets/Audio/x.wav") or file path; null and an error line naming it on
/// failure.
std::shared_ptr<const AudioClip> Load(std::string_view keyOrPath);
/// File path of an asset key; other paths are returned as they are.
std::string PathOf(std::string_view keyOrPath);
}  // namespace Audio

/// An effects player: one-shots overlap; Stop silences what this player started.
class AudioPlayer {
public:
    AudioPlayer();
    void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale = 1.0f);
    void Stop();

    float volume = 1.0f;

private:
    int group_;
};

}  // namespace qe
