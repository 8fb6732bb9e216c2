/*
 * Turns WAV bytes into 16-bit clips and clips back into WAV bytes. LoadWav reads a whole file and
 * hands the bytes to DecodeWav, which walks the chunks in file order and returns at the first data
 * chunk. The format chunk therefore has to come before the data. Failures go through Fail, which
 * fills the optional error text and yields null, so no half-decoded clip gets out.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace qe {
namespace {

// Bytes pass through uint8_t first because char may be signed, and a byte such as 0xFF would
// otherwise spread its sign over the higher bits. The caller must have checked that four bytes
// exist at `at`.
uint32_t U32(std::string_view b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t U16(std::string_view b, size_t at) {
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
}
void Put16(std::string& out, uint16_t v) {
    out += char(v & 0xFF);
    out += char(v >> 8);
}

std::shared_ptr<const AudioClip> Fail(std::string* error, const std::string& name, const std::string& why) {
    if (error) *error = name + ": " + why;
    return nullptr;
}

}  // namespace

std::shared_ptr<const AudioClip> DecodeWav(std::string_view b, const std::string& name, std::string* error) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE")
        return Fail(error, name, "not a RIFF/WAVE file");
    int format = 0, channels = 0, rate = 0, bits = 0;
    bool haveFormat = false;
    size_t at = 12;
    // A chunk needs eight header bytes, a four-letter id and a size; fewer left over at the end
    // are ignored.
    while (at + 8 <= b.size()) {
        std::string_view id = b.substr(at, 4);
        size_t size = U32(b, at + 4);
        size_t body = at + 8;
        // Subtracting cannot wrap, since the loop condition keeps body within the input, whereas
        // body + size could overflow where size_t has 32 bits.
        if (size > b.size() - body)
            return Fail(error, name, "chunk '" + std::string(id) + "' runs past the end");
        if (id == "fmt ") {
            if (size < 16) return Fail(error, name, "format chunk too short");
            format = U16(b, body);
            channels = U16(b, body + 2);
            rate = int(U32(b, body + 4));
            bits = U16(b, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) return Fail(error, name, "data before the format chunk");
            if (format != 1)
                return Fail(error, name, "only PCM is supported (format " + std::to_string(format) + ")");
            if (channels < 1 || channels > 2) return Fail(error, name, "unsupported channel count");
            if (bits != 8 && bits != 16) return Fail(error, name, "only 8 or 16 bits are supported");
            if (rate <= 0) return Fail(error, name, "sample rate is zero");
            auto clip = std::make_shared<AudioClip>();
            clip->name = name;
            clip->sampleRate = rate;
            clip->channels = channels;
            // Keeps whole samples and whole frames: 7 bytes of 16-bit stereo give 3 samples,
            // trimmed to 2, which is one frame.
            size_t count = size / size_t(bits / 8);
            count -= count % size_t(channels);
            clip->samples.resize(count);
            // 8-bit WAV samples are unsigned around 128, so 0 becomes -32768, 128 becomes 0 and
            // 255 becomes 32512.
            for (size_t i = 0; i < count; ++i)
                clip->samples[i] =
                    bits == 16 ? int16_t(U16(b, body + 2 * i)) : int16_t((uint8_t(b[body + i]) - 128) << 8);
            return clip;
        }
        // RIFF pads odd chunks to an even length: a 5-byte body advances by 6.
        at = body + size + (size & 1);
    }
    return Fail(error, name, haveFormat ? "no data chunk" : "no format chunk");
}

std::shared_ptr<const AudioClip> LoadWav(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(error, path, "cannot be opened");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return DecodeWav(bytes.str(), path, error);
}

std::string EncodeWav(const AudioClip& clip) {
    uint32_t dataBytes = uint32_t(clip.samples.size() * 2);
    std::string out = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, uint16_t(clip.channels));
    Put32(out, uint32_t(clip.sampleRate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    Put32(out, uint32_t(clip.sampleRate * clip.channels * 2));
    Put16(out, uint16_t(clip.channels * 2));
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (int16_t s : clip.samples) Put16(out, uint16_t(s));
    return out;
}

}  // namespace qe
