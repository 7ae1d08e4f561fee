/*
 * Opens an output of the run and writes to it through a bare file descriptor. Open learns the
 * file's device, inode and kind and throws on trouble, so that SameFileAs can compare two outputs
 * before Truncate empties either. Write, by contrast, tells its caller nothing: it keeps the first
 * errno in error_, which failed() and FailureText() report later.
 */
#include "app/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace {

std::string Reason(int error) {
    if (error == ENXIO) return "a FIFO that nobody reads";
    return std::strerror(error);
}

}  // namespace

std::unique_ptr<OutputFile> OutputFile::Open(const std::string& option, const std::string& path) {
    int fd = -1;
    do {
        // Non-blocking, so that a FIFO without a reader fails (ENXIO) instead of waiting.
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) throw std::invalid_argument(option + ": cannot write '" + path + "': " + Reason(errno));
    // Owned from here on, so the throws below close the descriptor through the destructor.
    std::unique_ptr<OutputFile> file(new OutputFile(option, path, fd));
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        throw std::invalid_argument(option + ": cannot write '" + path + "': " + Reason(errno));
    }
    if (S_ISDIR(info.st_mode)) throw std::invalid_argument(option + ": '" + path + "' is a folder");
    file->device_ = static_cast<unsigned long long>(info.st_dev);
    file->inode_ = static_cast<unsigned long long>(info.st_ino);
    file->regular_ = S_ISREG(info.st_mode);
    // Writes wait for a slow reader again, as a pipe's writer should.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return file;
}

OutputFile::OutputFile(std::string option, std::string path, int fd)
    : option_(std::move(option)), path_(std::move(path)), fd_(fd) {}

OutputFile::~OutputFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool OutputFile::SameFileAs(const OutputFile& other) const {
    return device_ == other.device_ && inode_ == other.inode_;
}

void OutputFile::Truncate() {
    // A FIFO or a device has no old content to cut, so only a regular file is emptied.
    if (regular_ && ::ftruncate(fd_, 0) != 0) {
        throw std::invalid_argument(option_ + ": cannot write '" + path_ + "': " + Reason(errno));
    }
}

void OutputFile::Write(const std::string& text) {
    if (error_ != 0) return;
    std::size_t done = 0;
    // One call may take only part of the text: if 60 of 100 bytes go, the next call sends the 40
    // from offset 60.
    while (done < text.size()) {
        const ssize_t count = ::write(fd_, text.data() + done, text.size() - done);
        if (count < 0) {
            if (errno == EINTR) continue;
            error_ = errno;
            return;
        }
        done += static_cast<std::size_t>(count);
    }
}

std::string OutputFile::FailureText() const {
    return option_ + ": cannot write '" + path_ + "': " + Reason(error_);
}
