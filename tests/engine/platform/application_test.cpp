// The data folder: the executable names it; the engine only knows where such folders go.
#include "engine/platform/application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

// Sets or clears an environment variable for the scope, then puts back what was there.
class ScopedEnv {
public:
    // The old value is copied before the variable is changed, because the pointer from getenv may
    // not survive that. A null value clears the variable, while "" sets it to empty.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) previous_ = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // No stored value means the variable was not set before, so it is cleared rather than left
    // empty.
    ~ScopedEnv() {
        if (previous_) {
            setenv(name_, previous_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object, as a literal does.
    const char* name_;
    std::optional<std::string> previous_;
};

TEST(ApplicationTest, TheDefaultDataFolderIsNamedByTheCaller) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // XDG_DATA_HOME wins when it has text, and empty counts as unset. With neither variable the
    // result is a relative dot folder.
    const Case cases[] = {
        {"/x/data", "/home/u", "/x/data/Sandbox"},
        {"", "/home/u", "/home/u/.local/share/Sandbox"},
        {nullptr, "/home/u", "/home/u/.local/share/Sandbox"},
        {nullptr, nullptr, ".Sandbox"},
    };
    for (const Case& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(eng::Application::DefaultDataFolder("Sandbox"), c.expected);
    }
}

TEST(ApplicationTest, ReadingTheDataFolderBeforeItIsSetIsAnError) {
    // The folder is shared by the whole process, so it is put back at the end.
    const std::string previous = eng::Application::dataFolderAsSet();
    eng::Application::SetDataFolder("");
    EXPECT_TRUE(eng::Application::dataFolderAsSet().empty());
    EXPECT_THROW(eng::Application::dataFolder(), std::logic_error);
    eng::Application::SetDataFolder(previous);
}

}  // namespace
