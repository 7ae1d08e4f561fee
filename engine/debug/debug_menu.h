#pragma once
// Developer controls for the window's debug overlay (F1), filled by game and engine code that
// knows nothing of the UI library drawing them.
//
// Code adds named buttons, sliders and text lines, grouped by section, and removes them by id
// (a component adds its items in OnEnabled and removes them in OnDisabled, or holds a
// DebugMenuItems that removes them when it goes). The overlay shows the items in the order
// they were added; a press or a slider change calls back between frames, behind the frame
// loop's error barrier, as the script's debug lines do. Headless runs keep the list but show
// nothing.
//
// The menu is process-wide, like the log.
#include <functional>
#include <string>
#include <vector>

namespace eng {

struct DebugMenuItem {
    enum class Kind { Button, Slider, Text };

    int id = 0;
    Kind kind = Kind::Text;
    std::string section;
    std::string label;
    std::function<void()> onPress;        // Button
    std::function<float()> getValue;      // Slider
    std::function<void(float)> setValue;  // Slider
    float min = 0.0f;                     // Slider
    float max = 1.0f;                     // Slider
    std::function<std::string()> text;    // Text: read each time the overlay draws
};

class DebugMenu {
public:
    static int AddButton(std::string section, std::string label, std::function<void()> onPress);
    static int AddSlider(std::string section, std::string label, float min, float max,
                         std::function<float()> getValue, std::function<void(float)> setValue);
    static int AddText(std::string section, std::function<std::string()> text);
    // Unknown ids (already removed) are ignored.
    static void Remove(int id);

    static const std::vector<DebugMenuItem>& Items();
    // Section names in order of their first item.
    static std::vector<std::string> Sections();

    // For the overlay, and for tests: run an item's callback behind the error barrier.
    // False when no item has that id or the callback threw (logged).
    static bool Press(int id);
    static bool Set(int id, float value);
};

// Owns a set of menu items: removes them when destroyed or cleared.
class DebugMenuItems {
public:
    DebugMenuItems() = default;
    ~DebugMenuItems() { Clear(); }
    DebugMenuItems(const DebugMenuItems&) = delete;
    DebugMenuItems& operator=(const DebugMenuItems&) = delete;

    void AddButton(std::string section, std::string label, std::function<void()> onPress) {
        ids_.push_back(DebugMenu::AddButton(std::move(section), std::move(label), std::move(onPress)));
    }
    void AddSlider(std::string section, std::string label, float min, float max,
                   std::function<float()> getValue, std::function<void(float)> setValue) {
        ids_.push_back(DebugMenu::AddSlider(std::move(section), std::move(label), min, max,
                                            std::move(getValue), std::move(setValue)));
    }
    void AddText(std::string section, std::function<std::string()> text) {
        ids_.push_back(DebugMenu::AddText(std::move(section), std::move(text)));
    }
    void Clear() {
        for (int id : ids_) DebugMenu::Remove(id);
        ids_.clear();
    }

private:
    std::vector<int> ids_;
};

}  // namespace eng
