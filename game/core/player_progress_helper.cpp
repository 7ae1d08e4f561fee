#include "game/core/player_progress_helper.h"

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/file_system.h"
#include "game/core/encryptor.h"

namespace {

std::string& StoredSaveFilePath() {
    static std::string path;  // empty until first use
    return path;
}

}  // namespace

const std::string& PlayerProgressHelper::SaveFilePath() {
    std::string& path = StoredSaveFilePath();
    if (path.empty()) {
        path = eng::Application::dataFolder() + "/qfpp";
    }
    return path;
}

void PlayerProgressHelper::ResetSaveFilePathForTests() { StoredSaveFilePath().clear(); }

std::string PlayerProgressHelper::ReadDecodedSaveText() {
    const std::optional<std::string> text = eng::ReadTextFile(SaveFilePath());
    return text ? Encryptor::DecryptBase64(*text) : std::string();
}

void PlayerProgressHelper::WriteSaveText(const std::string& jsonText) {
    eng::WriteTextFileAtomic(SaveFilePath(), Encryptor::EncryptBase64(jsonText));
}

void PlayerProgressHelper::WarnInvalidRecord(const std::string& reason) {
    eng::Log::Warning("Save file " + SaveFilePath() + " holds no valid player record (" + reason +
                      "); it is replaced by a fresh record");
}
