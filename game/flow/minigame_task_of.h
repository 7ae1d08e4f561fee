#pragma once
// The controller pattern shared by the five minigame kinds: route a start or done of this kind
// to the subtask component on subtasks[SubtaskIndex], and list identifiers either for every
// subtask object (garbage, drunks) or for the first one only (pool, car, hot items: a plot
// offers one such subtask even when it authors more).
#include <stdexcept>
#include <string>

#include "game/flow/minigame_task.h"

enum class IdentifiersFor { FirstSubtaskOnly, EverySubtask };

template <typename Subtask, MinigameTaskType Kind, IdentifiersFor Listing>
class MinigameTaskOf : public MinigameTask {
public:
    MinigameTaskType TaskType() const override { return Kind; }
    void OnMinigameTaskStart(SubtaskIdentifierPtr si) override {
        if (si->MinigameTaskType != taskType || OfAnotherPlot(*si)) return;
        SubtaskAt(si->SubtaskIndex).StartSubtask();
    }
    void OnMinigameTaskDone(SubtaskIdentifierPtr si) override {
        if (si->MinigameTaskType != taskType || OfAnotherPlot(*si)) return;
        SubtaskAt(si->SubtaskIndex).SubtaskDone();
    }
    std::vector<SubtaskIdentifierPtr> GetSubtaskGuiIdenitfiers() override {
        std::vector<SubtaskIdentifierPtr> identifiers;
        const std::size_t count = Listing == IdentifiersFor::EverySubtask
                                      ? subtasks.size()
                                      : std::min<std::size_t>(1, subtasks.size());
        for (std::size_t i = 0; i < count; ++i) {
            identifiers.push_back(eng::MakeShared<SubtaskIdentifier>(
                taskType, static_cast<int>(i), eng::Ref<eng::Transform>(subtasks[i]->transform())));
        }
        return identifiers;
    }

private:
    // An identifier whose target is not the subtask object at its index here: one of another
    // plot (the previous level's lives on for a moment after the next one is placed). An
    // identifier without a target, or an index outside the list, is left to SubtaskAt.
    bool OfAnotherPlot(const SubtaskIdentifier& si) const {
        if (!si.TargetTransform || si.SubtaskIndex < 0 ||
            static_cast<std::size_t>(si.SubtaskIndex) >= subtasks.size())
            return false;
        const auto& subtask = subtasks[static_cast<std::size_t>(si.SubtaskIndex)];
        return subtask && &subtask->transform() != si.TargetTransform.get();
    }

    // An index outside the list, an empty entry or an object without the subtask component is
    // broken content; the error reaches the frame loop's log.
    Subtask& SubtaskAt(int index) {
        if (index < 0 || static_cast<std::size_t>(index) >= subtasks.size()) {
            throw std::out_of_range("no subtask at index " + std::to_string(index) + ": the task lists " +
                                    std::to_string(subtasks.size()));
        }
        Subtask* subtask = subtasks[static_cast<std::size_t>(index)]->template Find<Subtask>();
        if (subtask == nullptr) {
            throw eng::EmptyRefError("subtask object '" + subtasks[static_cast<std::size_t>(index)]->name() +
                                     "' has no " + eng::TypeName<Subtask>());
        }
        return *subtask;
    }

    MinigameTaskType taskType = Kind;
};
