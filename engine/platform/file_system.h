#pragma once
// Whole-file reads and writes for the persistent data folder.
//
// Files here are small (a save record, a preference list), so each call reads or writes the whole
// file at once, synchronously, on the calling thread. Errors of the file system other than a missing
// file are thrown as std::filesystem::filesystem_error (a std::runtime_error): its what() holds the
// operation, the OS reason and the path, and code() the errno.
//
// WriteTextFileAtomic never leaves a half-written file behind: it writes a temporary file of a
// unique name, "<path>.tmp-XXXXXX", in the same folder (created exclusively, so a link planted
// under that name is never followed), flushes it to the device, renames it over `path` and then
// flushes the folder, so at every moment `path` holds either the whole old text or the whole new
// one. Only a process killed in the middle leaves its temporary file; RemoveLeftoverTemporaries
// clears those. Only POSIX calls are used (open, mkstemp, write, fsync, rename), so the module
// builds for the browser too.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// True when `path` names a regular file (or a link to one). Any error reads as false.
bool FileExists(const std::string& path);

// The file's bytes, or nullopt when there is no file at `path`. Throws on any other error: no
// permission, `path` is a folder (EISDIR) or anything else but a regular file such as a FIFO or a
// device (EINVAL; the open never waits for a writer), or the file holds more than `maxBytes`
// (EFBIG). A link is followed to what it names.
std::optional<std::string> ReadTextFile(const std::string& path, std::size_t maxBytes = SIZE_MAX);

// Testing seam for WriteTextFileAtomic and AppendTextFile: the write behaves as on a full device. The first
// `failAfterBytes` bytes reach the temporary file for real, then the next write reports ENOSPC
// (a text no longer than that is written whole), so the failure path (temporary file removed, old file kept,
// error thrown) runs as it would on a phone whose storage filled up.
struct WriteFault {
    std::size_t failAfterBytes = 0;
};

// Replaces the file at `path` with `text`, atomically (see the banner). On failure `path` is
// untouched, the temporary file is gone and the error is thrown. The folder must exist. Should
// only the last step, flushing the folder, fail, the new text is already in place and the error
// is still thrown: the write may not survive a power loss.
// `fault` is for tests only; leave it null.
void WriteTextFileAtomic(const std::string& path, std::string_view text, const WriteFault* fault = nullptr);

// Adds `text` at the end of the file at `path`, creating the file when there is none (the folder
// must exist). For journals of one line per record: the text goes to the OS in write calls on a
// descriptor opened for appending, with no buffer of ours, so a line is in the file once the
// call returns, even if the process dies next. On failure the file is cut back to its length
// before the call (no half line is left for a reader to trip over) and the error is thrown.
// `fault` is for tests only; leave it null.
void AppendTextFile(const std::string& path, std::string_view text, const WriteFault* fault = nullptr);

// True when a file was removed, false when there was none. Throws on any other error.
bool RemoveFile(const std::string& path);

// Told of every change that the calls above made to a file (written whole, appended to, removed),
// with its path, once the change is in place. The browser build keeps its data folder in memory
// and copies it to the browser's storage from here; elsewhere no one listens (nullptr).
using FileChangeObserver = void (*)(const std::string& path);
void SetFileChangeObserver(FileChangeObserver observer);

// Removes the temporary files that writes of `path` left when their process was killed (and the
// "<path>.tmp" of older versions). Links among them are removed, never followed; errors are
// ignored, as a leftover costs only its space. Returns how many went.
int RemoveLeftoverTemporaries(const std::string& path);

}  // namespace eng
