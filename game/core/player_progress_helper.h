#pragma once
// Reads and writes the player's record in the save file, persistent data folder + "/qfpp".
//
// The file is one line of Base64 (Encryptor) over the record's compact JSON, without a line break
// at the end. Writes replace the file atomically (eng::WriteTextFileAtomic), so a crash while
// saving keeps the old record; reading first clears the temporary files a killed write left.
//
// Reading never fails on the file's content. No file or an empty file gives a fresh record,
// written at once. A record that lacks keys the game always writes (the keys of a default
// record's JSON: a flipped bit turns "Level" into "Kevel") is damaged: it is kept as "qfpp.bad",
// a warning names the missing keys once, and play goes on with the rest of the record (the
// missing ones at their defaults), which the next save writes. A file that is not a record (not Base64,
// broken JSON, wrong JSON types) is kept beside it as "qfpp.bad" (the newest such file) before the fresh
// record replaces it, and a warning says so. Surrounding whitespace, line breaks inside the text (CRLF,
// 76-column lines) and a UTF-8 byte-order mark are ignored, as a text editor may have added them.
//
// A save file that exists but cannot be read (no permission, an I/O error, a folder or anything
// else but a regular file, more than kMaxSaveFileBytes) is never replaced: reading gives a fresh
// record, a warning says once that this session does not save, and every later save does
// nothing, unless by then the file is gone (then the save goes ahead). Errors of writing are
// thrown to the caller.
//
// Generic over the record type T, which must be default-constructible and have to_json / from_json
// for nlohmann::ordered_json found by lookup; from_json reports a record that does not fit by
// throwing a std::exception. The game uses PlayerProgress only.
#include <cstddef>
#include <new>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

class PlayerProgressHelper {
public:
    // Far above any record; a bigger file is not a save (a link to a device, say).
    static constexpr std::size_t kMaxSaveFileBytes = 64 * 1024;

    // Fixed at first use from eng::Application::dataFolder().
    static const std::string& SaveFilePath();
    // Forgets SaveFilePath and a failed read, so that the next use takes the current data folder
    // again. For tests, which give each case a folder of its own; the game sets its folder once
    // before any use.
    static void ResetSaveFilePathForTests();
    // True while an unreadable save file keeps this session from saving.
    static bool SavingBlocked();

    template <typename T>
    static T ReadPlayerProgress() {
        const std::optional<std::string> decoded = ReadDecodedSaveText();
        if (!decoded) {
            return T{};  // unreadable: nothing is written over it
        }
        if (!decoded->empty()) {
            std::string reason;
            std::string missing;
            if (std::optional<T> record = ParseRecord<T>(*decoded, reason, missing)) {
                if (!missing.empty()) KeepDamagedFile(missing);
                return *std::move(record);
            }
            if (!KeepUnusableFile(reason)) {
                return T{};
            }
        } else if (!KeepUnusableFile("not Base64 text")) {
            return T{};
        }
        T fresh{};
        SavePlayerProgress(&fresh);
        return fresh;
    }

    // Does nothing when `progress` is null or the save file could not be read.
    template <typename T>
    static void SavePlayerProgress(const T* progress) {
        if (progress == nullptr || !MaySave()) {
            return;
        }
        const nlohmann::ordered_json json = *progress;
        WriteSaveText(json.dump());
    }

private:
    template <typename T>
    static std::optional<T> ParseRecord(const std::string& jsonText, std::string& reason,
                                        std::string& missing) {
        try {
            T record{};
            const nlohmann::ordered_json json = nlohmann::ordered_json::parse(jsonText);
            json.get_to(record);
            const nlohmann::ordered_json written = T{};
            for (const auto& [key, value] : written.items()) {
                if (json.contains(key)) continue;
                if (!missing.empty()) missing += ", ";
                missing += "\"" + key + "\"";
            }
            return record;
        } catch (const std::bad_alloc&) {
            throw;  // not the file's fault: replacing the record would lose the player's progress
        } catch (const std::exception& error) {
            reason = error.what();
            return std::nullopt;
        }
    }

    // The decoded text of the save file: empty when there is no file, an empty one or one that
    // is not Base64; nullopt when the file cannot be read (saving is then blocked).
    static std::optional<std::string> ReadDecodedSaveText();
    // After a read found an unusable, non-empty file: copies it to "qfpp.bad" and warns. False
    // when the copy failed, which blocks saving, as the file is then the only copy.
    static bool KeepUnusableFile(const std::string& reason);
    // After a read found a record without some of its keys (`missing`, quoted, comma-separated):
    // copies the file to "qfpp.bad" and warns; a failed copy blocks saving.
    static void KeepDamagedFile(const std::string& missing);
    static bool MaySave();
    static void WriteSaveText(const std::string& jsonText);
};
