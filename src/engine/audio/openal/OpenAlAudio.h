#pragma once
// Sound through OpenAL Soft: every one-shot gets a voice of its own, so overlapping plays mix.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/Audio.h"

namespace qe {

class OpenAlAudio : public AudioBackend {
public:
    static constexpr int kMaxVoices = 32;

    /// The default output device, or null when none opens (the caller keeps the silent backend).
    static std::unique_ptr<OpenAlAudio> Open();
    ~OpenAlAudio() override;

    void Play(const std::shared_ptr<const AudioClip>& clip, float volume, int group) override;
    void StopGroup(int group) override;
    /// Voices sounding right now.
    int Playing() const;

private:
    struct Voice {
        unsigned source = 0;
        int group = 0;
        std::shared_ptr<const AudioClip> clip;  // keeps the buffer's clip alive while it sounds
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        unsigned id = 0;
    };

    OpenAlAudio(void* device, void* context) : device_(device), context_(context) {}
    unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);
    Voice* FreeVoice();

    void* device_;
    void* context_;
    std::vector<Voice> voices_;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
};

}  // namespace qe
