#pragma once
// The registry of the scene's panels: opens and closes them by identifier, keeps the current
// panel and the history of opened panels, and answers the back key (Escape, which phones raise
// for their system back button).
//
// Operations by identifier act on every registered panel that bears it, in registration order;
// an identifier that no panel bears changes nothing. The history is oldest first; Menu always
// starts a fresh one.
//
// The first GUISystem of a scene becomes `instance`; a later one destroys its own object.
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "game/ui/gui_panel.h"
#include "game/ui/panel_name_id.h"

class GUISystem : public eng::Component {
public:
    static inline eng::Ref<GUISystem> instance;

    // Registration order. Content may list panels here, so that they can be opened before their
    // first frame; ReportNewPanel appends the others.
    std::vector<eng::Ref<GUIPanel>> allGuiPanels;
    PanelNameID currentPanel = PanelNameID::Menu;
    std::vector<PanelNameID> panelHistory;

    void OnCreate() override;
    void OnFrame() override;

    void ReportNewPanel(GUIPanel& panel);

    void OpenPanel(PanelNameID _openPanel, bool addToHistory, bool closeOtherPanels);
    void OpenPanel(int panelID) { OpenPanel(static_cast<PanelNameID>(panelID), true, false); }
    void OpenPopup(PanelNameID panelID) { OpenPanel(panelID, false, true); }
    void OpenPopup(int panelID) { OpenPopup(static_cast<PanelNameID>(panelID)); }

    void ClosePanel(PanelNameID _closePanel, bool removeFromHistory);
    void ClosePanelSafe(PanelNameID _closePanel, bool removeFromHistory) {
        ClosePanel(_closePanel, removeFromHistory);
    }
    void ClosePanel(int panelID) { ClosePanel(static_cast<PanelNameID>(panelID), true); }
    void ClosePopup(int panelID) { ClosePanel(static_cast<PanelNameID>(panelID), false); }
    void ClosePopup(PanelNameID panelID) { ClosePanelSafe(panelID, false); }
    // Hides every visible panel with another identifier.
    void ClosePanelBut(PanelNameID panelID);

    void AddToHistory(PanelNameID openPanel);
    void RemoveFromHistory(PanelNameID closePanel);
    // The entry under the last one (the last one when it is alone; Menu when there is none).
    PanelNameID GetLastFromHistory() const;
    // Back: reopens the entry under the last one without hiding anything.
    void OpenLastPanel();

    bool backButtonEnabled() const { return physicalBackButtonEnable; }

private:
    bool physicalBackButtonEnable = true;
};
