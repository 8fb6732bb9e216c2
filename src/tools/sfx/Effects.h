#pragma once
// Our sound effects, synthesised from a fixed recipe each, so every run writes the same bytes.
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace sfx {

constexpr int kSampleRate = 22050;

/// The effect called `name` (one of SoundMgr's clip names); an empty clip for an unknown name.
qe::AudioClip Make(std::string_view name);

}  // namespace sfx
