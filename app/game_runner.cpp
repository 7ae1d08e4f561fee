#include "app/game_runner.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// What a run holds between frames, in the order it is made (and unmade in reverse).
struct GameRun::State {
    explicit State(const CommandLine& commandLine) : cl(commandLine), console(commandLine.verbose) {}

    CommandLine cl;
    ConsoleLog console;
    std::optional<ScriptPlayer> script;
    std::unique_ptr<eng::World> world;
    std::unique_ptr<WindowLoop> window;
    std::unique_ptr<RunAudio> audio;  // stops before the window closes
    bool autoplayInstead = false;
    ThrowawayFolder throwawayData;
    std::unique_ptr<TraceWriter> trace;
    std::unique_ptr<ScriptRecorder> recorder;
    std::ofstream stats;  // --stats: one line per drawn frame, written by the window loop
    std::int64_t frameLimit = 0;
    bool running = true;
    bool ended = false;
    std::int64_t frame = 0;
    std::int64_t lastFrameRun = 0;
    ScriptHooks hooks;
    std::unique_ptr<AutoplayPlayer> autoplay;
};

std::unique_ptr<GameRun> GameRun::Start(const CommandLine& cl, int& exitStatus) {
    exitStatus = 2;  // until the run has started
    eng::Application::SetContentPath(cl.contentDir.empty() ? DefaultContentFolder().string() : cl.contentDir);
    eng::Application::SetDataFolder(cl.dataDir.empty() ? eng::Application::DefaultDataFolder(kDataFolderName)
                                                       : cl.dataDir);
    std::error_code ignored;
    if (!cl.dataDir.empty() && std::filesystem::exists(cl.dataDir, ignored) &&
        !std::filesystem::is_directory(cl.dataDir, ignored)) {
        // Saving into it would fail at every write: refuse it now, like a folder given as a file.
        std::cerr << "tidyplot: --data-dir: '" << cl.dataDir << "' is not a folder\n";
        return nullptr;
    }
    auto state = std::make_unique<State>(cl);
    State& s = *state;
    RegisterGameTypes();

    try {
        if (!cl.scriptFile.empty()) s.script = ScriptPlayer::Load(cl.scriptFile);
    } catch (const std::invalid_argument& e) {
        std::cerr << "tidyplot: " << e.what() << '\n';
        return nullptr;
    }

    eng::WorldSettings settings;
    settings.seed = cl.seed;
    // The same screen for the same arguments, so a script plays alike in both modes.
    if (cl.sizeGiven) settings.screen = {cl.width, cl.height};
    s.world = std::make_unique<eng::World>(settings);
    eng::World& world = *s.world;

    if (!cl.headless) {
        std::string whyNot;
        s.window = WindowLoop::Open(cl, world, whyNot);
        // Asked to play with nothing to show it on: the built-in player plays a few levels, so
        // the run still shows the game working.
        s.autoplayInstead = !s.window && !s.script && !cl.autoplay && !cl.frames;
        // Nobody asked that player to play the real save forward: unless a data folder was
        // named, it plays in a throwaway one.
        if (s.autoplayInstead && cl.dataDir.empty() && s.throwawayData.Create()) {
            eng::Application::SetDataFolder(s.throwawayData.path());
        }
        if (!s.window) {
            std::cerr << "tidyplot: " << whyNot << "; playing headless"
                      << (s.autoplayInstead ? " with the autoplay player" : "")
                      << (s.throwawayData.path().empty()
                              ? ""
                              : " in a throwaway data folder (" + s.throwawayData.path() + ")")
                      << "\n";
        }
    }

    if (!cl.statsFile.empty()) {
        s.stats.open(cl.statsFile, std::ios::out | std::ios::trunc);
        if (!s.stats) {
            std::cerr << "tidyplot: --stats: cannot create '" << cl.statsFile << "'\n";
            return nullptr;
        }
        if (s.window) {
            s.window->WriteStatsTo(&s.stats);
        } else {
            std::cerr << "tidyplot: no window, so no frames drawn for --stats\n";
        }
    }

    try {
        // A host that starts its sound after the first frame builds it then (Frame).
        if (!cl.soundAfterFirstFrame || !cl.audioOutFile.empty())
            s.audio = std::make_unique<RunAudio>(cl, s.window.get());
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
            s.trace = std::make_unique<TraceWriter>(std::move(traceFile), world);
        }
        if (recordFile) {
            recordFile->Truncate();
            s.recorder = std::make_unique<ScriptRecorder>(std::move(recordFile));
        }
    } catch (const std::invalid_argument& e) {
        std::cerr << "tidyplot: " << e.what() << '\n';
        return nullptr;
    }

    try {
        if (!cl.contentPacked) CheckContent();
        eng::LoadScene(world, kGameScene);
    } catch (const eng::ContentError& e) {
        std::cerr << "tidyplot: " << e.what() << '\n';
        return nullptr;
    }

    s.frameLimit = cl.frames.value_or(0);
    if (s.frameLimit == 0 && !s.script && !cl.autoplay && !s.autoplayInstead && !s.window) {
        s.frameLimit = kDefaultHeadlessFrames;
    }
    if (!s.window && cl.atFrame)
        std::cerr << "tidyplot: no window, so no screenshot; the run ends at frame " << *cl.atFrame << "\n";

    s.hooks.quit = [&s] { s.running = false; };
    s.hooks.debug = RunDebugCommand;
    // A script taps where the object is, as a finger would, whatever lies on top of it.
    s.hooks.findTapPoint = [&world](const std::string& name, float& x, float& y) {
        const std::optional<glm::vec2> at = eng::TapPointOf(world, name);
        if (at) {
            x = at->x;
            y = at->y;
        }
        return at.has_value();
    };

    if (s.recorder) {
        // Commands and app lines are recorded as they come, in the frame about to run.
        SetDebugCommandObserver([&s](const std::string& command, float value) {
            s.recorder->Debug(s.lastFrameRun + 1, command, value);
        });
        s.hooks.applied = [&s](const ScriptLine& line) { s.recorder->Line(s.lastFrameRun + 1, line); };
    }

    if (cl.autoplay || s.autoplayInstead) {
        s.autoplay = std::make_unique<AutoplayPlayer>(
            cl.levels.value_or(kDefaultAutoplayLevels),
            [&world](const std::string& name) { return eng::TappablePointOf(world, name); },
            [] {
                const GUILevelEndPanel* panel = GUILevelEndPanel::Existing();
                return panel != nullptr ? panel->CollectedStars() : 0;
            },
            std::cout);
    }
    exitStatus = 0;
    return std::unique_ptr<GameRun>(new GameRun(std::move(state)));
}

GameRun::GameRun(std::unique_ptr<State> state) : state_(std::move(state)) {}

GameRun::~GameRun() = default;

bool GameRun::Frame() {
    State& s = *state_;
    if (!s.running || s.ended) return false;
    const std::int64_t frame = ++s.frame;
    // The sounds are synthesised when the mixer is made (a quarter of a second): after the first
    // frame is on the screen, for a host that asked so. The game's sound code finds the mixer
    // from then on.
    if (frame == 2 && s.cl.soundAfterFirstFrame && !s.audio)
        s.audio = std::make_unique<RunAudio>(s.cl, s.window.get());
    eng::World& world = *s.world;
    const CommandLine& cl = s.cl;
    const auto stop = [&s] {
        s.running = false;
        return false;
    };
    if (s.window && !s.window->BeforeFrame()) return stop();
    if (s.script && !s.script->ApplyFrame(frame, world, s.hooks)) return stop();
    if (s.autoplay && !s.autoplay->BeforeFrame(world, frame)) return stop();
    if (s.recorder) s.recorder->Input(frame, world.input());
    world.Frame(s.window ? s.window->FrameDelta() : eng::World::kHeadlessFrameTime);
    s.lastFrameRun = frame;
    if (s.audio) s.audio->AfterFrame();
    // A quit line of the script (hooks.quit) still lets this frame run, then ends the run.
    bool more = s.running;
    if (s.window && !s.window->AfterFrame(frame)) more = false;
    if (s.frameLimit > 0 && frame >= s.frameLimit) more = false;
    if (cl.atFrame && frame >= *cl.atFrame) more = false;
    // A script without a quit line ends a little after its last line.
    // (A screenshot frame keeps the run going until it is drawn.)
    if (s.frameLimit == 0 && s.script && !cl.autoplay && !cl.atFrame && frame - 60 >= s.script->lastFrame())
        more = false;
    // A trace or recording that lost a line is not what was asked for: end as a quit would.
    if ((s.trace && s.trace->file().failed()) || (s.recorder && s.recorder->file().failed())) more = false;
    s.running = more;
    return more;
}

int GameRun::End() {
    State& s = *state_;
    if (s.ended) return 0;
    s.ended = true;
    s.running = false;
    // Quitting as a player's quit would: every active component hears it (the game saves).
    if (s.recorder) {
        s.recorder->Quit(s.lastFrameRun + 1);
        SetDebugCommandObserver({});
    }
    s.world->SendAppQuit();
    if (s.window) s.window->WriteStatsTo(nullptr);
    if (s.stats.is_open()) {
        s.stats.close();
        if (s.stats.fail()) {
            std::cerr << "tidyplot: --stats: cannot write '" << s.cl.statsFile << "'\n";
            return 1;
        }
    }
    if (s.audio && !s.audio->Finish()) return 1;
    for (const OutputFile* file :
         {s.trace ? &s.trace->file() : nullptr, s.recorder ? &s.recorder->file() : nullptr}) {
        if (file != nullptr && file->failed()) {
            std::cerr << "tidyplot: " << file->FailureText() << '\n';
            return 1;
        }
    }
    if (s.autoplay && s.autoplay->stuck()) {
        std::cerr << "tidyplot: autoplay: stuck on level " << s.autoplay->levelsWon() + 1 << '\n';
        return 1;
    }
    return 0;
}

eng::World& GameRun::world() { return *state_->world; }
bool GameRun::hasWindow() const { return state_->window != nullptr; }
const AutoplayPlayer* GameRun::autoplay() const { return state_->autoplay.get(); }
std::int64_t GameRun::framesRun() const { return state_->lastFrameRun; }

int RunGame(const CommandLine& cl) {
    int exitStatus = 0;
    std::unique_ptr<GameRun> run = GameRun::Start(cl, exitStatus);
    if (!run) return exitStatus;
    while (run->Frame()) {
    }
    return run->End();
}
