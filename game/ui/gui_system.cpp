/*
 * Finds panels by a linear search over the registry and keeps the current identifier and the
 * history beside it. Opening shows the panel, then closes others, then records it; closing takes
 * currentPanel from the history before the entry is removed. Panels add themselves on their first
 * frame, so an earlier request finds them only if content lists them. The back key walks the
 * history from its end.
 */
#include "game/ui/gui_system.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "game/core/first_instance.h"
#include "game/core/gui_configuration.h"

void GUISystem::OnCreate() {
    if (!ClaimFirstInstance(instance, *this)) {
        world().Destroy(object());
        return;
    }
    panelHistory.clear();
    // Copied once at creation; a later change in the configuration does not reach this system.
    physicalBackButtonEnable = GUIConfiguration::instance()->physicalBackButtonEnable;
}

void GUISystem::OnFrame() {
    if (physicalBackButtonEnable && world().input().GetKeyDown("Escape")) OpenLastPanel();
}

void GUISystem::ReportNewPanel(GUIPanel& panel) {
    const eng::Ref<GUIPanel> reported(panel);
    // A panel listed by content reports itself too; it keeps its place and is not added twice.
    if (std::find(allGuiPanels.begin(), allGuiPanels.end(), reported) != allGuiPanels.end()) return;
    allGuiPanels.push_back(reported);
    eng::Log::Message("NewPanelReported: " + eng::EnumName(panel.nameID));
}

void GUISystem::OpenPanel(PanelNameID _openPanel, bool addToHistory, bool closeOtherPanels) {
    // By index: a panel's callbacks may register more panels meanwhile.
    for (std::size_t i = 0; i < allGuiPanels.size(); ++i) {
        GUIPanel& panel = *allGuiPanels[i];
        if (panel.nameID != _openPanel) continue;
        eng::Log::Message("Open " + eng::EnumName(_openPanel));
        panel.ShowPanel();
        currentPanel = _openPanel;
        if (closeOtherPanels) ClosePanelBut(_openPanel);
        if (addToHistory) AddToHistory(_openPanel);
    }
}

void GUISystem::ClosePanel(PanelNameID _closePanel, bool removeFromHistory) {
    for (std::size_t i = 0; i < allGuiPanels.size(); ++i) {
        GUIPanel& panel = *allGuiPanels[i];
        if (panel.nameID != _closePanel) continue;
        eng::Log::Message("Close " + eng::EnumName(_closePanel));
        panel.HidePanel();
        // Read while the closing entry is still last. With [Menu, Gameplay, GameoverWin] this
        // gives Gameplay; after the removal it would give Menu.
        currentPanel = GetLastFromHistory();
        if (removeFromHistory) RemoveFromHistory(_closePanel);
    }
}

void GUISystem::ClosePanelBut(PanelNameID panelID) {
    for (std::size_t i = 0; i < allGuiPanels.size(); ++i) {
        GUIPanel& panel = *allGuiPanels[i];
        // Hiding the others leaves currentPanel and the history as the caller set them.
        if (panel.nameID == panelID || !panel.isPanelVisible) continue;
        eng::Log::Message("Close " + eng::EnumName(panel.nameID));
        panel.HidePanel();
    }
}

void GUISystem::AddToHistory(PanelNameID openPanel) {
    if (openPanel == PanelNameID::Menu) panelHistory.clear();
    panelHistory.push_back(openPanel);
}

void GUISystem::RemoveFromHistory(PanelNameID closePanel) {
    // Only the last entry can go; the same identifier deeper in the list stays.
    if (!panelHistory.empty() && panelHistory.back() == closePanel) panelHistory.pop_back();
}

PanelNameID GUISystem::GetLastFromHistory() const {
    if (panelHistory.size() >= 2) return panelHistory[panelHistory.size() - 2];
    if (panelHistory.size() == 1) return panelHistory.front();
    return PanelNameID::Menu;
}

void GUISystem::OpenLastPanel() {
    if (panelHistory.size() >= 2) {
        const PanelNameID under = panelHistory[panelHistory.size() - 2];
        // [Menu, Gameplay, GameoverWin] becomes [Menu, Gameplay] and Gameplay opens. It is now the
        // last entry already, so the call below must not add it again.
        panelHistory.pop_back();
        OpenPanel(under, false, false);
    } else if (panelHistory.size() == 1) {
        OpenPanel(PanelNameID::Menu, false, false);
        // The history ends empty, so a further back press takes the last branch and asks for Menu
        // again.
        panelHistory.clear();
    } else {
        OpenPanel(PanelNameID::Menu, false, false);
    }
}
