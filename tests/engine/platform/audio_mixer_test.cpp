// The mixer as the game uses it: one-shots and loops on two buses, switched off, paused and
// written to a WAV file.
#include "engine/platform/audio_mixer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/audio.h"
#include "support/temp_folder.h"

namespace {

using eng::AudioBus;
using eng::AudioMixer;

// Returns the loudest sample of the next `frames`, and moves the mixer on by that much. Calls that
// ignore the result are there to let time pass, for instance through a fade. Samples are widened
// to int first because -32768 has no positive 16-bit counterpart.
int Peak(AudioMixer& mixer, int frames) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames));
    mixer.Render(out.data(), frames);
    int peak = 0;
    for (std::int16_t s : out) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// A constant half-scale tone of `seconds`, easy to find in the output.
std::vector<float> Level(float seconds) {
    // At 44,100 samples a second, 0.01 s gives 441 samples, the block length used below to play a
    // clip exactly to its end.
    return std::vector<float>(static_cast<std::size_t>(seconds * AudioMixer::kSampleRate), 0.5f);
}

TEST(AudioMixer, PlaysOneShotsAndLoopsOnTheirBuses) {
    AudioMixer mixer;
    const auto shot = mixer.AddClip("shot", Level(0.01f), AudioBus::Effects);
    const auto tune = mixer.AddClip("tune", Level(0.01f), AudioBus::Music);
    EXPECT_EQ(mixer.FindClip("tune"), tune);
    EXPECT_EQ(mixer.FindClip("nothing"), -1);
    // FindClip's -1 can go straight into Play, which answers with 0 instead of a voice.
    EXPECT_EQ(mixer.Play(-1), 0u) << "an unknown clip plays nothing";

    EXPECT_EQ(Peak(mixer, 512), 0) << "silence before anything plays";
    mixer.Play(shot);
    EXPECT_GT(Peak(mixer, 441), 8000) << "the one-shot sounds";
    EXPECT_EQ(Peak(mixer, 441), 0) << "and is over after its 10 ms";

    const auto loop = mixer.Play(tune, 1.0f, 1.0f, true);
    // 2048 frames are more than four lengths of the 441-sample clip, so what is measured next can
    // come only from looping.
    Peak(mixer, 2048);
    EXPECT_GT(Peak(mixer, 4410), 8000) << "a loop goes on past its clip's end";
    mixer.SetBusOn(AudioBus::Music, false);
    // Switching a bus off is not immediate. This block takes up the fade, and the next one must be
    // fully silent.
    Peak(mixer, 1024);  // fades out
    EXPECT_EQ(Peak(mixer, 1024), 0) << "music off";
    mixer.Play(shot);
    EXPECT_GT(Peak(mixer, 441), 8000) << "effects still sound with the music off";

    mixer.SetBusOn(AudioBus::Effects, false);
    // The shot is asked for while its bus is off, and the bus comes back on afterwards: the
    // request must be dropped at that time, not kept waiting.
    mixer.Play(shot);
    EXPECT_EQ(Peak(mixer, 441), 0) << "a one-shot on a bus that is off is dropped";
    mixer.SetBusOn(AudioBus::Effects, true);
    EXPECT_EQ(Peak(mixer, 441), 0) << "...and does not sound later either";

    mixer.SetBusOn(AudioBus::Music, true);
    Peak(mixer, 1024);
    EXPECT_GT(Peak(mixer, 1024), 8000) << "the loop kept its voice and comes back";
    // The handle returned by Play picks out the voice, and stopping it fades like a bus does, so
    // silence is checked one block later.
    mixer.Stop(loop);
    Peak(mixer, 1024);
    EXPECT_EQ(Peak(mixer, 1024), 0) << "a stopped loop fades out and ends";
}

TEST(AudioMixer, PausedIsSilentAndLoopsResume) {
    AudioMixer mixer;
    const auto hum = mixer.AddClip("hum", Level(0.05f), AudioBus::Effects);
    const auto shot = mixer.AddClip("shot", Level(0.01f), AudioBus::Effects);
    mixer.Play(hum, 1.0f, 1.0f, true);
    EXPECT_GT(Peak(mixer, 1024), 0);
    mixer.SetPaused(true);
    mixer.Play(shot);
    // Unlike the bus switch, a pause is expected to silence the very first block, with no fade to
    // wait for.
    EXPECT_EQ(Peak(mixer, 4096), 0) << "paused: silence, and the one-shot asked for meanwhile is dropped";
    mixer.SetPaused(false);
    EXPECT_GT(Peak(mixer, 1024), 8000) << "the loop resumes";
}

TEST(AudioMixer, ManyVoicesSaturateSoftly) {
    AudioMixer mixer;
    const auto shot = mixer.AddClip("shot", Level(0.1f), AudioBus::Effects);
    // Eight more shots than there are voices cover both a full voice table and a sum of many
    // half-scale tones.
    for (int i = 0; i < AudioMixer::kMaxVoices + 8; ++i) mixer.Play(shot);
    EXPECT_LE(Peak(mixer, 4096), 32767);
    // The clip has 4410 samples and 4096 + 64 = 4160 of them are used, so the tones are still
    // sounding here.
    EXPECT_GT(Peak(mixer, 64), 30000) << "loud, limited, never wrapped round";
}

TEST(WavWriter, WritesAMono16BitFileWithItsSizes) {
    testing_support::TempFolder scratch;
    const std::string path = scratch / "out.wav";
    {
        eng::WavWriter wav(path);
        const std::vector<std::int16_t> samples = {0, 1000, -1000, 32767};
        wav.Append(samples.data(), 4);
        std::string whyNot;
        EXPECT_TRUE(wav.Finish(whyNot)) << whyNot;
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    // A 44-byte header and four samples of 2 bytes each.
    ASSERT_EQ(bytes.size(), 44u + 8u);
    // WAV numbers are stored low byte first. The top byte is made unsigned before the shift, so
    // that it cannot run into an int's sign bit.
    const auto u32 = [&bytes](std::size_t at) {
        return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
               (static_cast<unsigned>(bytes[at + 3]) << 24);
    };
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    // The RIFF size leaves out the first 8 bytes, the tag and the size itself: 52 - 8 = 44.
    EXPECT_EQ(u32(4), 36u + 8u);
    EXPECT_EQ(u32(24), 44100u) << "sample rate";
    EXPECT_EQ(bytes[22], 1) << "mono";
    EXPECT_EQ(bytes[34], 16) << "16 bits";
    EXPECT_EQ(u32(40), 8u) << "data bytes";
    // Samples start at byte 44, so byte 46 is the low byte of the second one: 1000 is 0x3E8, which
    // gives 0xE8.
    EXPECT_EQ(bytes[46], 1000 & 0xff);

    EXPECT_THROW(eng::WavWriter(scratch / "no/such/folder/out.wav"), std::invalid_argument);
}

}  // namespace

namespace {

// An audio device that is not there.
class MissingDevice final : public eng::AudioOutput {
public:
    std::string Name() const override { return "missing"; }
    // Refusing to start is how an output reports that it cannot play. Install passes the failure
    // on by returning false.
    bool Start(eng::AudioMixer&) override { return false; }
    void Stop() override {}
};

TEST(Audio, WithoutADeviceTheRunHasNoMixerAndIsSilent) {
    EXPECT_FALSE(eng::Audio::Install(std::make_unique<eng::AudioMixer>(), std::make_unique<MissingDevice>()));
    EXPECT_EQ(eng::Audio::mixer(), nullptr) << "nothing would drain its commands";
    // With no output given there is nothing that can fail to start, so the mixer stays installed
    // and the caller must render it.
    eng::Audio::Install(std::make_unique<eng::AudioMixer>());
    EXPECT_NE(eng::Audio::mixer(), nullptr) << "a mixer rendered by its caller";
    // The installed mixer is shared by the whole program, so it is taken out again before the test
    // ends.
    eng::Audio::Shutdown();
    EXPECT_EQ(eng::Audio::mixer(), nullptr);
}

}  // namespace
