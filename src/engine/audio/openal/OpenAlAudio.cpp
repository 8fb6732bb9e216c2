/*
 * Plays clips through OpenAL with a pool of sources and one cached buffer per clip. Play takes a
 * free voice, drops stale buffers, then attaches the clip's buffer and starts the source. A voice
 * shares ownership of its clip while the buffer cache holds it only weakly, so the cache does not
 * keep clips in memory.
 */
#include "engine/audio/openal/OpenAlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "engine/core/Log.h"

namespace qe {

// Null asks for the default device. A failure releases what was already opened; on success the
// returned object owns both device and context.
std::unique_ptr<OpenAlAudio> OpenAlAudio::Open() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<OpenAlAudio>(new OpenAlAudio(device, context));
}

// Order matters: OpenAL refuses to delete a buffer still attached to a source, and the context
// must stay current until both kinds are gone.
OpenAlAudio::~OpenAlAudio() {
    for (Voice& v : voices_) {
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
    }
    for (auto& [k, b] : buffers_) alDeleteBuffers(1, &b.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

unsigned OpenAlAudio::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto& b = buffers_[clip.get()];
    // The map is keyed by address, which a new clip can reuse after an old one dies. The weak
    // pointer tells them apart, and on a mismatch the existing id is refilled.
    if (b.id && b.clip.lock() == clip) return b.id;
    if (!b.id) alGenBuffers(1, &b.id);
    ALenum format = clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(b.id, format, clip->samples.data(), ALsizei(clip->samples.size() * sizeof(int16_t)),
                 clip->sampleRate);
    b.clip = clip;
    return b.id;
}

// The pointer returned aims into voices_, so it holds only until the vector next grows. Detaching
// the old buffer here is what lets Play delete it.
OpenAlAudio::Voice* OpenAlAudio::FreeVoice() {
    for (Voice& v : voices_) {
        ALint state = 0;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) {
            alSourcei(v.source, AL_BUFFER, 0);
            v.clip.reset();
            return &v;
        }
    }
    if (int(voices_.size()) >= kMaxVoices) return nullptr;
    Voice v;
    alGenSources(1, &v.source);
    if (alGetError() != AL_NO_ERROR) return nullptr;
    voices_.push_back(v);
    return &voices_.back();
}

void OpenAlAudio::Play(const std::shared_ptr<const AudioClip>& clip, float volume, int group) {
    if (!clip || clip->samples.empty() || clip->channels < 1 || clip->channels > 2 || clip->sampleRate <= 0)
        return;
    Voice* v = FreeVoice();
    if (!v) return;  // every voice busy: the newest sound is the one dropped
    // Drop buffers of clips nobody holds any more (their voices are done, FreeVoice cleared them).
    std::erase_if(buffers_, [&](auto& kv) {
        // An entry at the new clip's own address is kept, because BufferFor will refill it.
        if (!kv.second.clip.expired() || kv.first == clip.get()) return false;
        for (const Voice& other : voices_)
            if (other.clip.get() == kv.first) return false;
        alDeleteBuffers(1, &kv.second.id);
        return true;
    });
    v->clip = clip;
    v->group = group;
    alSourcei(v->source, AL_BUFFER, ALint(BufferFor(clip)));
    alSourcef(v->source, AL_GAIN, volume < 0 ? 0 : volume);
    alSourcePlay(v->source);
}

// A stopped voice keeps its clip and buffer until FreeVoice picks it again.
void OpenAlAudio::StopGroup(int group) {
    for (Voice& v : voices_)
        if (v.group == group) {
            alSourceStop(v.source);
            v.group = 0;
        }
}

int OpenAlAudio::Playing() const {
    int n = 0;
    for (const Voice& v : voices_) {
        ALint state = 0;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        n += state == AL_PLAYING;
    }
    return n;
}

}  // namespace qe
