#pragma once
// Twenty lists of sound clips, by sound index. Clips are file names under content/; the game
// plays none of them yet.
#include <array>
#include <string>
#include <vector>

#include "game/core/configuration.h"

using SoundClipArray = std::vector<std::string>;

class AudioConfiguration : public ConfigurationAsset<AudioConfiguration> {
public:
    static constexpr int kSoundArrayCount = 20;
    SoundClipArray _clipsArray_0, _clipsArray_1, _clipsArray_2, _clipsArray_3, _clipsArray_4, _clipsArray_5,
        _clipsArray_6, _clipsArray_7, _clipsArray_8, _clipsArray_9, _clipsArray_10, _clipsArray_11,
        _clipsArray_12, _clipsArray_13, _clipsArray_14, _clipsArray_15, _clipsArray_16, _clipsArray_17,
        _clipsArray_18, _clipsArray_19;

    // `_clipsArray_<soundIndex>` for 0 <= soundIndex <= 19, nullptr for any other index.
    const SoundClipArray* GetSoundArray(int soundIndex) const;

    // The twenty fields in order, for registration and GetSoundArray.
    static const std::array<SoundClipArray AudioConfiguration::*, kSoundArrayCount>& ClipFields();
};
