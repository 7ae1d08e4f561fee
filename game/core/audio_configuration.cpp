/*
 * Maps a sound index to its clip list through a table of member pointers, so lookup and
 * registration share one order.
 */
#include "game/core/audio_configuration.h"

// The table is built on the first call and belongs to no single object. Position k must hold
// _clipsArray_k, or an index would return another sound's clips.
const std::array<SoundClipArray AudioConfiguration::*, AudioConfiguration::kSoundArrayCount>&
AudioConfiguration::ClipFields() {
    static const std::array<SoundClipArray AudioConfiguration::*, kSoundArrayCount> fields = {
        &AudioConfiguration::_clipsArray_0,  &AudioConfiguration::_clipsArray_1,
        &AudioConfiguration::_clipsArray_2,  &AudioConfiguration::_clipsArray_3,
        &AudioConfiguration::_clipsArray_4,  &AudioConfiguration::_clipsArray_5,
        &AudioConfiguration::_clipsArray_6,  &AudioConfiguration::_clipsArray_7,
        &AudioConfiguration::_clipsArray_8,  &AudioConfiguration::_clipsArray_9,
        &AudioConfiguration::_clipsArray_10, &AudioConfiguration::_clipsArray_11,
        &AudioConfiguration::_clipsArray_12, &AudioConfiguration::_clipsArray_13,
        &AudioConfiguration::_clipsArray_14, &AudioConfiguration::_clipsArray_15,
        &AudioConfiguration::_clipsArray_16, &AudioConfiguration::_clipsArray_17,
        &AudioConfiguration::_clipsArray_18, &AudioConfiguration::_clipsArray_19};
    return fields;
}

const SoundClipArray* AudioConfiguration::GetSoundArray(int soundIndex) const {
    // Rejects -1 and 20 alike before the cast; index 3 yields _clipsArray_3. The pointer refers
    // into this object and must not outlive it.
    if (soundIndex < 0 || soundIndex >= kSoundArrayCount) return nullptr;
    return &(this->*ClipFields()[static_cast<std::size_t>(soundIndex)]);
}
