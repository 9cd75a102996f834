// The add-in's buttons on the environment's "Add-Ins" menu: one per command,
// each heard through a sink of its own advised on the control's
// CommandBarEvents. Whatever was added is taken away again, sinks unadvised
// and controls deleted, so that the environment holds nothing of this DLL.
#pragma once

#include "vb6/AddInCommands.h"
#include "vb6/Dispatch.h"

#include <ocidl.h>

#include <functional>
#include <vector>

namespace tnwk::vb6 {

class ClickSink;

class CommandMenu {
public:
    using ClickHandler = std::function<void(AddInCommand)>;

    // Adds the buttons to the "Add-Ins" command bar of `vbe` (its VBE
    // object), captions in `codePage`, and calls `onClick` for each click on
    // one. A DispatchError when the environment refuses; what was added by
    // then is taken away first.
    CommandMenu(const ComRef<IDispatch>& vbe, UINT codePage, ClickHandler onClick);
    ~CommandMenu();
    CommandMenu(const CommandMenu&) = delete;
    CommandMenu& operator=(const CommandMenu&) = delete;

    // Unadvises every sink and deletes every control added; a click after
    // this reaches nobody. Never throws: the environment may be gone.
    void Remove();

private:
    struct Button {
        ComRef<IDispatch> Control;
        ComRef<IConnectionPoint> Point; // set once advised ...
        DWORD Cookie = 0;               // ... with this cookie
        ComRef<ClickSink> Sink;
    };
    std::vector<Button> buttons_;
};

// The Click sink of one control: an IDispatch answering
// _dispCommandBarControlEvents. Counted among the DLL's live objects.
class ClickSink final : public IDispatch {
public:
    explicit ClickSink(std::function<void()> onClick);
    ClickSink(const ClickSink&) = delete;
    ClickSink& operator=(const ClickSink&) = delete;

    // Clicks from now on do nothing (the environment may still hold the sink).
    void Detach() { onClick_ = nullptr; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO*, UINT* argError) override;

private:
    ~ClickSink();
    std::atomic<ULONG> refs_{1};
    std::function<void()> onClick_;
};

} // namespace tnwk::vb6
