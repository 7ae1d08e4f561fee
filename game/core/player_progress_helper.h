#pragma once
// Reads and writes the player's record in the save file, persistent data folder + "/qfpp".
//
// The file is one line of Base64 (Encryptor) over the record's compact JSON, without a line break
// at the end. Reading never fails on the file's content: no file, an empty file, text that is not
// Base64, or Base64 of something that is not a record (broken JSON, wrong JSON types; this case
// also logs a warning naming the file) all give a fresh record, which is written at once. Errors
// of the file system itself (no permission, full storage) are thrown to the caller. Writes replace
// the file atomically (eng::WriteTextFileAtomic), so a crash while saving keeps the old record.
//
// Generic over the record type T, which must be default-constructible and have to_json / from_json
// for nlohmann::ordered_json found by lookup; from_json reports a record that does not fit by
// throwing a std::exception. The game uses PlayerProgress only.
#include <new>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

class PlayerProgressHelper {
public:
    // Fixed at first use from eng::Application::dataFolder().
    static const std::string& SaveFilePath();
    // Forgets SaveFilePath so that the next use takes the current data folder again. For tests,
    // which give each case a folder of its own; the game sets its folder once before any use.
    static void ResetSaveFilePathForTests();

    template <typename T>
    static T ReadPlayerProgress() {
        const std::string decoded = ReadDecodedSaveText();
        if (!decoded.empty()) {
            if (std::optional<T> record = ParseRecord<T>(decoded)) {
                return *std::move(record);
            }
        }
        T fresh{};
        SavePlayerProgress(&fresh);
        return fresh;
    }

    // Does nothing when `progress` is null.
    template <typename T>
    static void SavePlayerProgress(const T* progress) {
        if (progress == nullptr) {
            return;
        }
        const nlohmann::ordered_json json = *progress;
        WriteSaveText(json.dump());
    }

private:
    template <typename T>
    static std::optional<T> ParseRecord(const std::string& jsonText) {
        try {
            T record{};
            nlohmann::ordered_json::parse(jsonText).get_to(record);
            return record;
        } catch (const std::bad_alloc&) {
            throw;  // not the file's fault: replacing the record would lose the player's progress
        } catch (const std::exception& error) {
            WarnInvalidRecord(error.what());
            return std::nullopt;
        }
    }

    // The decoded text of the save file; empty when there is no file or it is not Base64.
    static std::string ReadDecodedSaveText();
    static void WriteSaveText(const std::string& jsonText);
    static void WarnInvalidRecord(const std::string& reason);
};
