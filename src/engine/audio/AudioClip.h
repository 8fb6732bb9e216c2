#pragma once
// Decoded sound and the WAV files it comes from (PCM, 8 or 16 bits, mono or stereo).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qe {

struct AudioClip {
    std::string name;
    int sampleRate = 0;
    int channels = 0;
    /// Interleaved 16-bit samples.
    std::vector<int16_t> samples;

    size_t Frames() const { return channels ? samples.size() / size_t(channels) : 0; }
    float Length() const { return sampleRate ? float(Frames()) / float(sampleRate) : 0.0f; }
};

/// Decodes WAV bytes; null with `error` naming `name` and the fault when they are not a PCM WAV.
std::shared_ptr<const AudioClip> DecodeWav(std::string_view bytes, const std::string& name,
                                           std::string* error);
/// Reads a WAV file; null with `error` naming the file when it is missing or malformed.
std::shared_ptr<const AudioClip> LoadWav(const std::string& path, std::string* error);
/// 16-bit PCM WAV bytes of `clip`.
std::string EncodeWav(const AudioClip& clip);

}  // namespace qe
