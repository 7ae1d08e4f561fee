#pragma once
// A file the run writes as it goes (--trace, --record): opened without waiting for a reader (a
// FIFO nobody reads is refused at once), written line by line, and a failed write remembered,
// so that the run can end with one line and a non-zero status instead of losing lines unsaid.
#include <cerrno>
#include <memory>
#include <string>

class OutputFile {
public:
    // Opens `path` for writing, creating it; `option` ("--trace") names it in the messages.
    // The file is not emptied until Truncate, so that two options naming one file can be told
    // apart first. Throws std::invalid_argument with one line.
    static std::unique_ptr<OutputFile> Open(const std::string& option, const std::string& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Whether both are the same file (one device and inode), however they were named.
    bool SameFileAs(const OutputFile& other) const;
    // Empties a regular file; throws std::invalid_argument when it cannot.
    void Truncate();

    // Writes all of `text`. After a failure nothing more is written: failed() is true.
    void Write(const std::string& text);
    bool failed() const { return error_ != 0; }
    // "--trace: cannot write '/dev/full': No space left on device"
    std::string FailureText() const;

private:
    OutputFile(std::string option, std::string path, int fd);

    std::string option_;
    std::string path_;
    int fd_ = -1;
    int error_ = 0;  // errno of the first failed write
    unsigned long long device_ = 0;
    unsigned long long inode_ = 0;
    bool regular_ = false;
};
