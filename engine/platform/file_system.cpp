#include "engine/platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace eng {
namespace {

[[noreturn]] void ThrowFileError(const std::string& what, const std::string& path, int error) {
    throw std::filesystem::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd = -1;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Writes all of `text`, or returns the errno of the write that failed (0 on success).
int WriteAll(int fd, std::string_view text, const WriteFault* fault) {
    std::size_t written = 0;
    while (written < text.size()) {
        std::size_t chunk = text.size() - written;
        if (fault != nullptr) {
            if (written >= fault->failAfterBytes) {
                return ENOSPC;
            }
            chunk = std::min(chunk, fault->failAfterBytes - written);
        }
        const ssize_t count = ::write(fd, text.data() + written, chunk);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (count == 0) {
            return EIO;  // a regular file never takes zero bytes; do not spin on it
        }
        written += static_cast<std::size_t>(count);
    }
    return 0;
}

// Makes the rename durable: until the folder's entry is on the device, a power loss may bring back
// the old file. File systems that cannot sync a folder say so with EINVAL or ENOTSUP; that is not
// a failure of the write.
void SyncFolder(const std::string& folder, const std::string& path) {
    const int fd = OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        ThrowFileError("cannot open the folder to flush the replaced file", path, errno);
    }
    int error = 0;
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) {
        error = errno;
    }
    ::close(fd);
    if (error != 0) {
        ThrowFileError("cannot flush the folder of the replaced file", path, error);
    }
}

constexpr const char* kTemporarySuffix = ".tmp-";

FileChangeObserver changeObserver = nullptr;

void TellChanged(const std::string& path) {
    if (changeObserver != nullptr) changeObserver(path);
}

std::string FolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? std::string(".") : folder;
}

}  // namespace

bool FileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<std::string> ReadTextFile(const std::string& path, std::size_t maxBytes) {
    // Non-blocking, so that a FIFO in the file's place does not wait for a writer for ever.
    const int fd = OpenRetrying(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        ThrowFileError("cannot open file", path, errno);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        ThrowFileError("cannot read the kind of file", path, error);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        if (S_ISDIR(info.st_mode)) {
            ThrowFileError("cannot read a folder as a file", path, EISDIR);
        }
        ThrowFileError("cannot read what is not a regular file", path, EINVAL);
    }
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            ::close(fd);
            ThrowFileError("cannot read file", path, error);
        }
        if (count == 0) {
            break;
        }
        if (static_cast<std::size_t>(count) > maxBytes - text.size()) {
            ::close(fd);
            ThrowFileError("file is larger than " + std::to_string(maxBytes) + " bytes", path, EFBIG);
        }
        text.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    return text;
}

void WriteTextFileAtomic(const std::string& path, std::string_view text, const WriteFault* fault) {
    // mkstemp creates the file exclusively under a fresh name: nothing planted there is followed.
    std::string tempPath = path + kTemporarySuffix + "XXXXXX";
    int fd = -1;
    do {
        fd = ::mkstemp(tempPath.data());
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        ThrowFileError("cannot create a temporary file beside it", path, errno);
    }
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);  // the file is private to its user (0600), as a save should be

    int error = WriteAll(fd, text, fault);
    // The data must be on the device before the rename makes it the file: otherwise a power loss
    // could leave the new name pointing at empty blocks.
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    // close() is not retried on EINTR: the descriptor is released either way.
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(tempPath.c_str());
        ThrowFileError("cannot write the temporary file " + tempPath, path, error);
    }
    if (::rename(tempPath.c_str(), path.c_str()) != 0) {
        error = errno;
        ::unlink(tempPath.c_str());
        ThrowFileError("cannot rename " + tempPath + " over the file", path, error);
    }
    // The new text is the file's now; should the folder's flush below fail, it still is.
    TellChanged(path);
    SyncFolder(FolderOf(path), path);
}

void SetFileChangeObserver(FileChangeObserver observer) { changeObserver = observer; }

void AppendTextFile(const std::string& path, std::string_view text, const WriteFault* fault) {
    const int fd = OpenRetrying(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) {
        ThrowFileError("cannot open the file for appending", path, errno);
    }
    struct stat before {};
    if (::fstat(fd, &before) != 0) {
        const int error = errno;
        ::close(fd);
        ThrowFileError("cannot read the size of the file", path, error);
    }
    int error = WriteAll(fd, text, fault);
    if (error != 0 && ::ftruncate(fd, before.st_size) != 0) {
        // The half line stays; the write's own error is the one worth reporting.
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        ThrowFileError("cannot append to the file", path, error);
    }
    TellChanged(path);
}

bool RemoveFile(const std::string& path) {
    if (::unlink(path.c_str()) == 0) {
        TellChanged(path);
        return true;
    }
    if (errno == ENOENT) {
        return false;
    }
    ThrowFileError("cannot remove file", path, errno);
}

int RemoveLeftoverTemporaries(const std::string& path) {
    const std::filesystem::path file(path);
    const std::string name = file.filename().string();
    const std::string prefix = name + kTemporarySuffix;
    const std::string older = name + ".tmp";
    int removed = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator it(FolderOf(path), error), end; !error && it != end;
         it.increment(error)) {
        const std::string entry = it->path().filename().string();
        const bool ours = entry == older ||
                          (entry.size() == prefix.size() + 6 && entry.compare(0, prefix.size(), prefix) == 0);
        if (ours && ::unlink(it->path().c_str()) == 0) {
            ++removed;
        }
    }
    return removed;
}

}  // namespace eng
