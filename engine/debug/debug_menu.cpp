/*
 * Keeps the overlay's controls in one process-wide list, in the order they were added. Each Add
 * function fills only the fields of its kind and passes the item to Add, which numbers and stores
 * it. Press and Set find an item by id and run its callback through GuardedCall, so an exception
 * becomes a log line and a false result.
 */
#include "engine/debug/debug_menu.h"

#include <algorithm>

#include "engine/core/guard.h"

namespace eng {
namespace {

struct MenuState {
    std::vector<DebugMenuItem> items;
    int nextId = 1;
};

MenuState& State() {
    static MenuState state;
    return state;
}

int Add(DebugMenuItem item) {
    // Ids count up from 1 and are not reused after Remove, so an old id cannot reach a newer item.
    item.id = State().nextId++;
    State().items.push_back(std::move(item));
    return State().items.back().id;
}

// The pointer leads into the vector: adding or removing an item can invalidate it.
const DebugMenuItem* FindItem(int id) {
    for (const DebugMenuItem& item : State().items) {
        if (item.id == id) return &item;
    }
    return nullptr;
}

}  // namespace

int DebugMenu::AddButton(std::string section, std::string label, std::function<void()> onPress) {
    DebugMenuItem item;
    item.kind = DebugMenuItem::Kind::Button;
    item.section = std::move(section);
    item.label = std::move(label);
    item.onPress = std::move(onPress);
    return Add(std::move(item));
}

int DebugMenu::AddSlider(std::string section, std::string label, float min, float max,
                         std::function<float()> getValue, std::function<void(float)> setValue) {
    DebugMenuItem item;
    item.kind = DebugMenuItem::Kind::Slider;
    item.section = std::move(section);
    item.label = std::move(label);
    // Bounds given in reverse are swapped (5 and 2 are stored as 2 and 5), because std::clamp in
    // Set needs min <= max.
    item.min = std::min(min, max);
    item.max = std::max(min, max);
    item.getValue = std::move(getValue);
    item.setValue = std::move(setValue);
    return Add(std::move(item));
}

int DebugMenu::AddText(std::string section, std::function<std::string()> text) {
    DebugMenuItem item;
    item.kind = DebugMenuItem::Kind::Text;
    item.section = std::move(section);
    item.text = std::move(text);
    return Add(std::move(item));
}

void DebugMenu::Remove(int id) {
    auto& items = State().items;
    items.erase(
        std::remove_if(items.begin(), items.end(), [id](const DebugMenuItem& i) { return i.id == id; }),
        items.end());
}

const std::vector<DebugMenuItem>& DebugMenu::Items() { return State().items; }

std::vector<std::string> DebugMenu::Sections() {
    std::vector<std::string> sections;
    for (const DebugMenuItem& item : State().items) {
        // A linear search keeps first-seen order: items in A, B, A give A, B.
        if (std::find(sections.begin(), sections.end(), item.section) == sections.end())
            sections.push_back(item.section);
    }
    return sections;
}

bool DebugMenu::Press(int id) {
    const DebugMenuItem* item = FindItem(id);
    // Sliders and text lines have no onPress, so pressing one returns false without a log line.
    if (item == nullptr || !item->onPress) return false;
    // A copy: the callback may remove its own item.
    const auto call = item->onPress;
    return GuardedCall(call);
}

bool DebugMenu::Set(int id, float value) {
    const DebugMenuItem* item = FindItem(id);
    if (item == nullptr || !item->setValue) return false;
    const auto call = item->setValue;
    // Clamped before the call, while `item` is still valid: the callback may change the list. With
    // a range of 0 to 1, 1.5 arrives as 1.
    const float clamped = std::clamp(value, item->min, item->max);
    return GuardedCall([&] { call(clamped); });
}

}  // namespace eng
