#include "web/src/web_audio.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace web {
namespace {

// Samples a block: about 93 ms at 44.1 kHz. The script node runs on the page's thread between
// frames, and software GL frames take up to 100 ms: smaller blocks would run dry between two.
constexpr int kBlock = 4096;

eng::AudioMixer* pulled = nullptr;  // the started output's mixer
std::vector<std::int16_t> mixed;
std::vector<float> block;

// The context, its script node and the page's visibility hook live on Module.tidyAudio.
// (JavaScript inside: kept out of the C++ formatter, which would split its operators.)
// clang-format off
EM_JS(int, JsAudioStart, (int sampleRate, int blockSize), {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    var context;
    try {
        context = new Context({sampleRate : sampleRate});
    } catch (e) {
        console.warn('tidyplot: no Web Audio context (' + e.message + '); the game plays silent');
        return 0;
    }
    var node = context.createScriptProcessor(blockSize, 0, 1);
    node.onaudioprocess = function(event) {
        var out = event.outputBuffer.getChannelData(0);
        Module.tidyAudio.blocks++;
        var at = _tidy_web_audio_render(out.length);
        if (at === 0) {
            out.fill(0);
            return;
        }
        out.set(HEAPF32.subarray(at >> 2, (at >> 2) + out.length));
    };
    node.connect(context.destination);
    var onVisibility = function() {
        if (document.hidden) {
            context.suspend();
        } else if (Module.tidyAudio && Module.tidyAudio.touched) {
            context.resume();
        }
    };
    document.addEventListener('visibilitychange', onVisibility);
    // blocks: how many the mixer has filled, for tests and for people debugging the page.
    Module.tidyAudio =
        {context : context, node : node, onVisibility : onVisibility, touched : false, blocks : 0};
    // The page resumes every context at the first touch; once it has, a page shown again resumes.
    var touched = function() {
        if (Module.tidyAudio) Module.tidyAudio.touched = true;
    };
    [ 'pointerdown', 'touchend', 'keydown' ].forEach(function(type) {
        window.addEventListener(type, touched, {capture : true, passive : true, once : true});
    });
    return 1;
});

EM_JS(void, JsAudioStop, (), {
    var audio = Module.tidyAudio;
    if (!audio) return;
    Module.tidyAudio = null;
    document.removeEventListener('visibilitychange', audio.onVisibility);
    audio.node.onaudioprocess = null;
    audio.node.disconnect();
    audio.context.close();
});

EM_JS(int, JsAudioRunning, (),
      { return Module.tidyAudio && Module.tidyAudio.context.state === 'running' ? 1 : 0; });

// clang-format on

}  // namespace

bool WebAudioOutput::Start(eng::AudioMixer& mixer) {
    Stop();
    if (JsAudioStart(eng::AudioMixer::kSampleRate, kBlock) == 0) return false;
    pulled = &mixer;
    return true;
}

void WebAudioOutput::Stop() {
    if (pulled == nullptr) return;
    JsAudioStop();
    pulled = nullptr;
}

void DrainAudioWhileSilent(float seconds) {
    if (pulled == nullptr || JsAudioRunning() != 0) return;
    const int samples = std::clamp(static_cast<int>(seconds * eng::AudioMixer::kSampleRate), 0, 8 * kBlock);
    if (samples == 0) return;
    mixed.resize(static_cast<std::size_t>(samples));
    pulled->Render(mixed.data(), samples);
}

}  // namespace web

// The script node's pull: the next `count` samples as floats in the module's memory (their
// address), or 0 when no output is started.
extern "C" EMSCRIPTEN_KEEPALIVE float* tidy_web_audio_render(int count) {
    if (web::pulled == nullptr || count <= 0) return nullptr;
    web::mixed.resize(static_cast<std::size_t>(count));
    web::block.resize(static_cast<std::size_t>(count));
    web::pulled->Render(web::mixed.data(), count);
    for (int i = 0; i < count; ++i)
        web::block[static_cast<std::size_t>(i)] = web::mixed[static_cast<std::size_t>(i)] / 32768.0f;
    return web::block.data();
}
