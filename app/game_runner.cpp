#include "app/game_runner.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

#include "app/app_identity.h"
#include "app/autoplay_player.h"
#include "app/content_check.h"
#include "app/debug_commands.h"
#include "app/install_layout.h"
#include "app/script_player.h"
#include "app/script_recorder.h"
#include "app/trace_writer.h"
#include "app/window_loop.h"
#include "engine/content/content_error.h"
#include "engine/content/spawn.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/audio.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_rect.h"
#include "game/content_rules.h"
#include "game/register_game.h"
#include "game/services/game_sounds.h"
#include "game/ui/gui_level_end_panel.h"

namespace {

constexpr const char* kGameScene = kGameScenePath;
// A headless run with nothing else to stop it plays this many frames (10 s).
constexpr std::int64_t kDefaultHeadlessFrames = 600;
// --autoplay without --levels plays this many.
constexpr int kDefaultAutoplayLevels = 3;

// One game frame of sound: 44,100 samples a second over 60 frames.
constexpr int kSamplesPerFrame = eng::AudioMixer::kSampleRate / 60;

// The run's sound: the window's audio device, or --audio-out's file filled once a frame (so the
// file holds the same samples on every run). Headless without --audio-out there is none.
class RunAudio {
public:
    RunAudio(const CommandLine& cl, WindowLoop* window) {
        if (!cl.audioOutFile.empty()) {
            wav_ = std::make_unique<eng::WavWriter>(cl.audioOutFile);  // throws std::invalid_argument
        } else if (window == nullptr) {
            return;
        }
        auto mixer = std::make_unique<eng::AudioMixer>();
        BuildGameSounds(*mixer);
        if (wav_) {
            eng::Audio::Install(std::move(mixer));
            frame_.resize(kSamplesPerFrame);
        } else {
            eng::Audio::Install(std::move(mixer), window->AudioDevice());
        }
    }
    ~RunAudio() { eng::Audio::Shutdown(); }
    RunAudio(const RunAudio&) = delete;
    RunAudio& operator=(const RunAudio&) = delete;

    void AfterFrame() {
        eng::AudioMixer* mixer = eng::Audio::mixer();
        if (!wav_ || mixer == nullptr) return;
        mixer->Render(frame_.data(), kSamplesPerFrame);
        wav_->Append(frame_.data(), kSamplesPerFrame);
    }
    // False, with one line on stderr, when the file could not be written whole.
    bool Finish() {
        std::string whyNot;
        if (!wav_ || wav_->Finish(whyNot)) return true;
        std::cerr << "tidyplot: " << whyNot << '\n';
        return false;
    }

private:
    std::unique_ptr<eng::WavWriter> wav_;
    std::vector<std::int16_t> frame_;
};

class ConsoleLog {
public:
    explicit ConsoleLog(bool verbose)
        : sink_(eng::Log::AddSink([verbose](eng::LogLevel level, const std::string& text) {
              if (level == eng::LogLevel::Message && !verbose) return;
              std::cerr << "[" << eng::LogLevelName(level) << "] " << text << '\n';
          })) {}
    ~ConsoleLog() { eng::Log::RemoveSink(sink_); }

private:
    eng::Log::SinkId sink_;
};

// A data folder of its own for a run that must not touch the player's (made under $TMPDIR,
// removed with everything in it when the run ends).
class ThrowawayFolder {
public:
    ThrowawayFolder() = default;
    ThrowawayFolder(const ThrowawayFolder&) = delete;
    ThrowawayFolder& operator=(const ThrowawayFolder&) = delete;
    ~ThrowawayFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }

    bool Create() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/tidyplot-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) return false;
        path_ = pattern;
        return true;
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

int RunGame(const CommandLine& cl) {
    eng::Application::SetContentPath(cl.contentDir.empty() ? DefaultContentFolder().string() : cl.contentDir);
    eng::Application::SetDataFolder(cl.dataDir.empty() ? eng::Application::DefaultDataFolder(kDataFolderName)
                                                       : cl.dataDir);
    std::error_code ignored;
    if (!cl.dataDir.empty() && std::filesystem::exists(cl.dataDir, ignored) &&
        !std::filesystem::is_directory(cl.dataDir, ignored)) {
        // Saving into it would fail at every write: refuse it now, like a folder given as a file.
        std::cerr << "tidyplot: --data-dir: '" << cl.dataDir << "' is not a folder\n";
        return 2;
    }
    ConsoleLog console(cl.verbose);
    RegisterGameTypes();

    std::optional<ScriptPlayer> script;
    try {
        if (!cl.scriptFile.empty()) script = ScriptPlayer::Load(cl.scriptFile);
    } catch (const std::invalid_argument& e) {
        std::cerr << "tidyplot: " << e.what() << '\n';
        return 2;
    }

    eng::WorldSettings settings;
    settings.seed = cl.seed;
    // The same screen for the same arguments, so a script plays alike in both modes.
    if (cl.sizeGiven) settings.screen = {cl.width, cl.height};
    eng::World world(settings);

    std::unique_ptr<WindowLoop> window;
    bool autoplayInstead = false;
    ThrowawayFolder throwawayData;
    if (!cl.headless) {
        std::string whyNot;
        window = WindowLoop::Open(cl, world, whyNot);
        // Asked to play with nothing to show it on: the built-in player plays a few levels, so
        // the run still shows the game working.
        autoplayInstead = !window && !script && !cl.autoplay && !cl.frames;
        // Nobody asked that player to play the real save forward: unless a data folder was
        // named, it plays in a throwaway one.
        if (autoplayInstead && cl.dataDir.empty() && throwawayData.Create()) {
            eng::Application::SetDataFolder(throwawayData.path());
        }
        if (!window) {
            std::cerr << "tidyplot: " << whyNot << "; playing headless"
                      << (autoplayInstead ? " with the autoplay player" : "")
                      << (throwawayData.path().empty()
                              ? ""
                              : " in a throwaway data folder (" + throwawayData.path() + ")")
                      << "\n";
        }
    }

    std::unique_ptr<TraceWriter> trace;
    std::unique_ptr<ScriptRecorder> recorder;
    std::unique_ptr<RunAudio> audio;
    try {
        audio = std::make_unique<RunAudio>(cl, window.get());
        // A reader of a FIFO that goes away makes a write fail, not the run die.
        if (!cl.traceFile.empty() || !cl.recordFile.empty()) std::signal(SIGPIPE, SIG_IGN);
        std::unique_ptr<OutputFile> traceFile;
        std::unique_ptr<OutputFile> recordFile;
        if (!cl.traceFile.empty()) traceFile = OutputFile::Open("--trace", cl.traceFile);
        if (!cl.recordFile.empty()) recordFile = OutputFile::Open("--record", cl.recordFile);
        if (traceFile && recordFile && traceFile->SameFileAs(*recordFile)) {
            throw std::invalid_argument("--trace and --record name the same file '" + cl.recordFile + "'");
        }
        if (traceFile) {
            traceFile->Truncate();
            trace = std::make_unique<TraceWriter>(std::move(traceFile), world);
        }
        if (recordFile) {
            recordFile->Truncate();
            recorder = std::make_unique<ScriptRecorder>(std::move(recordFile));
        }
    } catch (const std::invalid_argument& e) {
        std::cerr << "tidyplot: " << e.what() << '\n';
        return 2;
    }

    try {
        CheckContent();
        eng::LoadScene(world, kGameScene);
    } catch (const eng::ContentError& e) {
        std::cerr << "tidyplot: " << e.what() << '\n';
        return 2;
    }

    std::int64_t frameLimit = cl.frames.value_or(0);
    if (frameLimit == 0 && !script && !cl.autoplay && !autoplayInstead && !window) {
        frameLimit = kDefaultHeadlessFrames;
    }
    if (!window && cl.atFrame)
        std::cerr << "tidyplot: no window, so no screenshot; the run ends at frame " << *cl.atFrame << "\n";

    bool running = true;
    std::int64_t lastFrameRun = 0;
    ScriptHooks hooks;
    hooks.quit = [&running] { running = false; };
    hooks.debug = RunDebugCommand;
    // A script taps where the object is, as a finger would, whatever lies on top of it.
    hooks.findTapPoint = [&world](const std::string& name, float& x, float& y) {
        const std::optional<glm::vec2> at = eng::TapPointOf(world, name);
        if (at) {
            x = at->x;
            y = at->y;
        }
        return at.has_value();
    };

    if (recorder) {
        // Commands and app lines are recorded as they come, in the frame about to run.
        SetDebugCommandObserver([&recorder, &lastFrameRun](const std::string& command, float value) {
            recorder->Debug(lastFrameRun + 1, command, value);
        });
        hooks.applied = [&recorder, &lastFrameRun](const ScriptLine& line) {
            recorder->Line(lastFrameRun + 1, line);
        };
    }

    std::unique_ptr<AutoplayPlayer> autoplay;
    if (cl.autoplay || autoplayInstead) {
        autoplay = std::make_unique<AutoplayPlayer>(
            cl.levels.value_or(kDefaultAutoplayLevels),
            [&world](const std::string& name) { return eng::TappablePointOf(world, name); },
            [] {
                const GUILevelEndPanel* panel = GUILevelEndPanel::Existing();
                return panel != nullptr ? panel->CollectedStars() : 0;
            },
            std::cout);
    }

    for (std::int64_t frame = 1; running; ++frame) {
        if (window && !window->BeforeFrame()) break;
        if (script && !script->ApplyFrame(frame, world, hooks)) break;
        if (autoplay && !autoplay->BeforeFrame(world, frame)) break;
        if (recorder) recorder->Input(frame, world.input());
        world.Frame(window ? window->FrameDelta() : eng::World::kHeadlessFrameTime);
        lastFrameRun = frame;
        audio->AfterFrame();
        if (window && !window->AfterFrame(frame)) break;
        if (frameLimit > 0 && frame >= frameLimit) break;
        if (cl.atFrame && frame >= *cl.atFrame) break;
        // A script without a quit line ends a little after its last line.
        // (A screenshot frame keeps the run going until it is drawn.)
        if (frameLimit == 0 && script && !cl.autoplay && !cl.atFrame && frame - 60 >= script->lastFrame())
            break;
        // A trace or recording that lost a line is not what was asked for: end as a quit would.
        if ((trace && trace->file().failed()) || (recorder && recorder->file().failed())) break;
    }
    // Quitting as a player's quit would: every active component hears it (the game saves).
    if (recorder) {
        recorder->Quit(lastFrameRun + 1);
        SetDebugCommandObserver({});
    }
    world.SendAppQuit();
    if (!audio->Finish()) return 1;
    for (const OutputFile* file :
         {trace ? &trace->file() : nullptr, recorder ? &recorder->file() : nullptr}) {
        if (file != nullptr && file->failed()) {
            std::cerr << "tidyplot: " << file->FailureText() << '\n';
            return 1;
        }
    }
    if (autoplay && autoplay->stuck()) {
        std::cerr << "tidyplot: autoplay: stuck on level " << autoplay->levelsWon() + 1 << '\n';
        return 1;
    }
    return 0;
}
