#pragma once
// A content file that does not load: one line with the file, the place in it (a JSON
// pointer such as /children/0/components/1/speed) and the reason.
#include <stdexcept>
#include <string>

namespace eng {

class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string place, std::string reason)
        : std::runtime_error(file + ": " + (place.empty() ? "/" : place) + ": " + reason),
          file_(std::move(file)),
          place_(std::move(place)),
          reason_(std::move(reason)) {}

    const std::string& file() const { return file_; }
    const std::string& place() const { return place_; }
    const std::string& reason() const { return reason_; }

private:
    std::string file_;
    std::string place_;
    std::string reason_;
};

}  // namespace eng
