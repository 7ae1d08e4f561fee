#pragma once
// Copies authored files of the repository's content folder into a test's content folder, so that
// a test runs the real templates and assets next to its own small fixtures.
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "support/temp_folder.h"

namespace testing_support {

inline void CopyRepositoryContent(const TempFolder& content, std::initializer_list<const char*> files) {
    for (const char* file : files) {
        std::ifstream in(std::string(TIDY_SOURCE_DIR) + "/content/" + file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        content.Write(file, text.str());
    }
}

}  // namespace testing_support
