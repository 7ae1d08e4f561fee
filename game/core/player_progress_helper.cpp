/*
 * Holds the part of loading and saving that does not depend on the record type: the path, the text
 * of the last read and the flag that stops writing. A load starts with ReadDecodedSaveText, which
 * resets the shared state and fills rawText. The header's templates then parse the result and, for
 * a bad file, call KeepUnusableFile or KeepDamagedFile, which copy rawText from that same read. A
 * save asks MaySave before WriteSaveText, so a flag set while loading decides whether later saves
 * reach the disk.
 */
#include "game/core/player_progress_helper.h"

#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/file_system.h"
#include "game/core/encryptor.h"

namespace {

std::string& StoredSaveFilePath() {
    static std::string path;  // empty until first use
    return path;
}

struct SaveFileState {
    std::string rawText;   // the file as last read (for qfpp.bad)
    bool blocked = false;  // the file could not be read: never write over it
};

SaveFileState& State() {
    static SaveFileState state;
    return state;
}

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

void BlockSaving(const std::string& reason) {
    State().blocked = true;
    eng::Log::Warning("Save file " + PlayerProgressHelper::SaveFilePath() + " cannot be read (" + reason +
                      "); the game goes on from a fresh record and does not save over the file");
}

}  // namespace

const std::string& PlayerProgressHelper::SaveFilePath() {
    std::string& path = StoredSaveFilePath();
    if (path.empty()) {
        path = eng::Application::dataFolder() + "/qfpp";
    }
    return path;
}

void PlayerProgressHelper::ResetSaveFilePathForTests() {
    StoredSaveFilePath().clear();
    State() = {};
}

bool PlayerProgressHelper::SavingBlocked() { return State().blocked; }

std::optional<std::string> PlayerProgressHelper::ReadDecodedSaveText() {
    // Starts each read clean, since an earlier read's text could otherwise be copied to the .bad
    // file and its flag would go on blocking saves.
    State() = {};
    eng::RemoveLeftoverTemporaries(SaveFilePath());
    std::optional<std::string> text;
    try {
        text = eng::ReadTextFile(SaveFilePath(), kMaxSaveFileBytes);
    } catch (const std::system_error& error) {
        BlockSaving(error.code().message());
        return std::nullopt;
    }
    if (!text) {
        // An empty text, unlike nullopt, lets the caller go on: rawText is still empty, so
        // KeepUnusableFile copies nothing and the fresh record is written.
        return std::string();
    }
    // Kept before the byte-order mark is cut and the text decoded, so a .bad copy holds what was
    // read.
    State().rawText = *text;
    std::string_view base64 = *text;
    if (base64.substr(0, 3) == kByteOrderMark) {
        base64.remove_prefix(3);
    }
    return Encryptor::DecryptBase64(base64);
}

bool PlayerProgressHelper::KeepUnusableFile(const std::string& reason) {
    const std::string& raw = State().rawText;
    if (raw.empty()) {
        return true;  // no file or an empty one: nothing to keep
    }
    const std::string badPath = SaveFilePath() + ".bad";
    try {
        eng::WriteTextFileAtomic(badPath, raw);
    } catch (const std::system_error& error) {
        BlockSaving("it holds no valid player record (" + reason + ") and cannot be kept as " + badPath +
                    ": " + error.code().message());
        return false;
    }
    eng::Log::Warning("Save file " + SaveFilePath() + " holds no valid player record (" + reason +
                      "); it is kept as " + badPath + " and replaced by a fresh record");
    return true;
}

// Needs no check for an empty rawText, because it is called only after a record was parsed from
// it. It returns nothing: the caller uses the loaded record either way, and a failed copy shows
// only in the blocked flag.
void PlayerProgressHelper::KeepDamagedFile(const std::string& missing) {
    const std::string badPath = SaveFilePath() + ".bad";
    try {
        eng::WriteTextFileAtomic(badPath, State().rawText);
    } catch (const std::system_error& error) {
        BlockSaving("it lacks " + missing + " and cannot be kept as " + badPath + ": " +
                    error.code().message());
        return;
    }
    eng::Log::Warning("Save file " + SaveFilePath() + " is damaged: it lacks " + missing +
                      "; it is kept as " + badPath + " and play goes on with the rest of the record");
}

bool PlayerProgressHelper::MaySave() {
    if (!State().blocked) {
        return true;
    }
    // The file this session could not read is the player's real progress, which a session that
    // began from a fresh record must not replace. Only once it is gone may saving resume.
    try {
        // Whatever the read returns, even a text that is readable again, keeps saving blocked;
        // only nullopt lets it resume.
        if (eng::ReadTextFile(SaveFilePath(), kMaxSaveFileBytes).has_value()) {
            return false;
        }
    } catch (const std::system_error&) {
        return false;  // still unreadable
    }
    State().blocked = false;
    return true;
}

void PlayerProgressHelper::WriteSaveText(const std::string& jsonText) {
    eng::WriteTextFileAtomic(SaveFilePath(), Encryptor::EncryptBase64(jsonText));
}
