/*
 * Owns the process's one mixer and the output that plays it, and writes mono 16-bit WAV files.
 * Install replaces the current pair and Shutdown takes it down, output first, because the output
 * was started on a reference to the mixer. WavWriter puts down a provisional header, appends
 * samples, and goes back in Finish to fill in the real sizes.
 */
#include "engine/platform/audio.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace eng {

namespace {

struct AudioState {
    // Declared before the output so that it is destroyed after it at exit.
    std::unique_ptr<AudioMixer> mixer;
    std::unique_ptr<AudioOutput> output;
};

AudioState& State() {
    static AudioState state;
    return state;
}

// Lowest byte first on any host, as WAV requires: 0x01020304 is stored as 04 03 02 01.
void PutU32(unsigned char* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>((value >> (8 * i)) & 0xff);
}

void PutU16(unsigned char* at, std::uint16_t value) {
    at[0] = static_cast<unsigned char>(value & 0xff);
    at[1] = static_cast<unsigned char>(value >> 8);
}

// The 44-byte header of a mono 16-bit PCM file holding `samples` samples.
void WavHeader(unsigned char* header, int sampleRate, std::uint32_t samples) {
    const std::uint32_t dataBytes = samples * 2u;
    std::copy_n("RIFF", 4, header);
    // The RIFF size leaves out its own first 8 bytes: 1000 samples make 2000 data bytes, a size of
    // 2036 and a file of 2044.
    PutU32(header + 4, 36u + dataBytes);
    std::copy_n("WAVEfmt ", 8, header + 8);
    PutU32(header + 16, 16u);
    PutU16(header + 20, 1u);  // PCM
    PutU16(header + 22, 1u);  // mono
    PutU32(header + 24, static_cast<std::uint32_t>(sampleRate));
    // Bytes per second, two a sample: 48000 Hz gives 96000.
    PutU32(header + 28, static_cast<std::uint32_t>(sampleRate) * 2u);
    PutU16(header + 32, 2u);
    PutU16(header + 34, 16u);
    std::copy_n("data", 4, header + 36);
    PutU32(header + 40, dataBytes);
}

}  // namespace

AudioMixer* Audio::mixer() { return State().mixer.get(); }

bool Audio::Install(std::unique_ptr<AudioMixer> mixer, std::unique_ptr<AudioOutput> output) {
    Shutdown();
    AudioState& state = State();
    state.mixer = std::move(mixer);
    // Without an output the result is false, yet a given mixer stays installed.
    if (!output || !state.mixer) return false;
    // An output that cannot start takes the mixer with it: nothing would ever drain its
    // commands, and the run is silent as one without sound.
    if (!output->Start(*state.mixer)) {
        state.mixer.reset();
        return false;
    }
    state.output = std::move(output);
    return true;
}

void Audio::Shutdown() {
    AudioState& state = State();
    if (state.output) state.output->Stop();
    state.output.reset();
    state.mixer.reset();
}

WavWriter::WavWriter(const std::string& path, int sampleRate) : path_(path) {
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) throw std::invalid_argument("--audio-out: cannot create " + path);
    // Holds the place of the final header with a count of zero, since the length is not known yet.
    unsigned char header[44];
    WavHeader(header, sampleRate, 0);
    if (std::fwrite(header, 1, sizeof header, file_) != sizeof header) failed_ = true;
    sampleRate_ = sampleRate;
}

WavWriter::~WavWriter() {
    // Closes a file the caller did not finish; the error text is lost here, so call Finish to
    // learn of a failure.
    if (!finished_) {
        std::string ignored;
        Finish(ignored);
    }
}

void WavWriter::Append(const std::int16_t* samples, int count) {
    if (failed_ || file_ == nullptr || count <= 0) return;
    unsigned char bytes[2 * 1024];
    int done = 0;
    while (done < count) {
        // Converts through a fixed buffer: 2500 samples go out as 1024, 1024 and 452.
        const int chunk = std::min(count - done, 1024);
        for (int i = 0; i < chunk; ++i) PutU16(bytes + 2 * i, static_cast<std::uint16_t>(samples[done + i]));
        if (std::fwrite(bytes, 2, static_cast<std::size_t>(chunk), file_) !=
            static_cast<std::size_t>(chunk)) {
            // A failure sticks: later calls write nothing and Finish reports it.
            failed_ = true;
            return;
        }
        done += chunk;
    }
    samples_ += static_cast<std::uint32_t>(count);
}

bool WavWriter::Finish(std::string& whyNot) {
    // A second call only repeats the result and leaves whyNot untouched.
    if (finished_) return !failed_;
    finished_ = true;
    if (file_ == nullptr) return false;
    unsigned char header[44];
    WavHeader(header, sampleRate_, samples_);
    if (!failed_ && (std::fseek(file_, 0, SEEK_SET) != 0 ||
                     std::fwrite(header, 1, sizeof header, file_) != sizeof header))
        failed_ = true;
    // Closing flushes buffered data, so a full disk may show up only here.
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    if (failed_) whyNot = "--audio-out: cannot write " + path_;
    return !failed_;
}

}  // namespace eng
