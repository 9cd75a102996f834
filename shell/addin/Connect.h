// The connection class: what the development environment creates and calls
// when it loads or unloads the add-in. On connection it keeps the
// environment, puts a Show/Hide entry at the end of the View menu and a
// button at the end of the Standard toolbar (both toggle the main tool
// window), and creates the two tool windows; it remembers from one
// connection to the next whether each tool window was visible. What a
// connection made (AddInObjects) is its own: released at disconnection, so
// that connecting again starts from nothing.
#pragma once

#include "shell/addin/AddInObjects.h"
#include "shell/vbide/IDTExtensibility.h"

#include <memory>

namespace tnwk {

class Connect : public Object,
                public vbide::IDTExtensibility,
                public std::enable_shared_from_this<Connect> {
public:
    Text TypeName() const override { return "Connect"; }

    // The click sources of the menu entry and of the toolbar button.
    std::shared_ptr<vbide::CommandBarEvents> m_MenuShowHideHandler;
    std::shared_ptr<vbide::CommandBarEvents> m_ButtonShowHideHandler;

    // The menu entry reads "Hide <title>" while the main tool window is
    // visible, "Show <title>" otherwise; nothing without a menu entry.
    void UpdateUI();

    void OnConnection(std::shared_ptr<vbide::VBE> VBInst, vbide::vbext_ConnectMode ConnectMode,
                      std::shared_ptr<vbide::AddIn> AddInInst, vbide::CustomArray& custom) override;
    void OnDisconnection(vbide::vbext_DisconnectMode RemoveMode,
                         vbide::CustomArray& custom) override;
    void OnStartupComplete(vbide::CustomArray& custom) override;
    void OnAddInsUpdate(vbide::CustomArray& custom) override;

    void m_MenuShowHideHandler_Click(vbide::CommandBarControl& CommandBarControl, bool& handled,
                                     bool& CancelDefault);
    void m_ButtonShowHideHandler_Click(vbide::CommandBarControl& CommandBarControl, bool& handled,
                                       bool& CancelDefault);

    // The two command-bar controls (none before connection and after
    // disconnection).
    const std::shared_ptr<vbide::CommandBarControl>& MenuItem() const { return m_MenuItem; }
    const std::shared_ptr<vbide::CommandBarControl>& ToolbarButton() const {
        return m_ToolbarButton;
    }

    // The objects of the current connection (none before connection and
    // after disconnection).
    const std::shared_ptr<AddInObjects>& Objects() const { return objects_; }

    // The position identifier under which the environment keeps the main
    // tool window's place.
    static constexpr const char* kMainWindowPosition = "{7A3E1C52-4B9D-4F06-8E21-5C0D9B3A6F18}";

private:
    void ShowMainWindow(bool& bShow);
    void Toggle(const char* title);

    std::shared_ptr<vbide::CommandBarControl> m_MenuItem;
    std::shared_ptr<vbide::CommandBarControl> m_ToolbarButton;
    std::shared_ptr<AddInObjects> objects_;
};

} // namespace tnwk
