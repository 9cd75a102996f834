/*
 * Puts one button per entry of kAddInCommands on the environment's "Add-Ins" command bar and sends
 * each click to a handler with that entry's command. The constructor goes from the VBE object to
 * its command bars, that bar and its controls, adds a button and gives it a caption and tag. It
 * then finds the control's CommandBarEvents connection point and advises a ClickSink on it. Each
 * Button keeps its control, point, cookie and sink as each is obtained, so Remove (run on failure
 * and by the destructor) undoes only what exists, newest first. ClickSink is an IDispatch whose
 * one member is Click.
 */
#include "vb6/CommandMenu.h"
#include "vb6/ConnectObject.h"

#include "shell/runtime/StringTable.h"

namespace tnwk::vb6 {

ClickSink::ClickSink(std::function<void()> onClick) : onClick_(std::move(onClick)) {
    // The count of live objects goes up here and down in the destructor, so a sink the environment
    // still holds keeps the DLL counted as in use.
    ++ServerCounts::Objects;
}

ClickSink::~ClickSink() {
    --ServerCounts::Objects;
}

HRESULT ClickSink::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // The events interface has to be answered as well, since the connection point is advised with
    // it.
    if (!::IsEqualIID(iid, IID_IUnknown) && !::IsEqualIID(iid, IID_IDispatch) &&
        !::IsEqualIID(iid, kIidDispCommandBarControlEvents))
        return E_NOINTERFACE;
    *out = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
}

ULONG ClickSink::AddRef() {
    // refs_ starts at 1, the reference of whoever called new, so a fresh sink needs no AddRef.
    return ++refs_;
}

ULONG ClickSink::Release() {
    const ULONG left = --refs_;
    // The destructor is private, so a count reaching zero here is the only way a sink ends.
    if (left == 0) delete this;
    return left;
}

HRESULT ClickSink::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT ClickSink::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info) *info = nullptr;
    return E_NOTIMPL;
}

HRESULT ClickSink::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    // Only names[0] can match, and "Click" gets dispatch id 1; any argument names asked for come
    // back unknown with DISP_E_UNKNOWNNAME.
    return IdsOfNames(names, count, ids, 1, [](std::size_t) { return L"Click"; });
}

HRESULT ClickSink::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result,
                          EXCEPINFO*, UINT* argError) {
    // A property get, or any other id, is refused, so the handler runs only for a method call of
    // Click.
    if (id != kDispIdClick || !(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
    if (result) ::VariantInit(result);
    if (argError) *argError = 0;
    // Handled and CancelDefault stay as they came: the button has no default
    // action, and other add-ins' handlers are none of ours.
    // The handler may detach this sink (a disconnection from inside the
    // command): it runs from a copy, and this object from a reference of its own.
    const ComRef<ClickSink> self = ComRef<ClickSink>::Share(this);
    if (const std::function<void()> onClick = onClick_) {
        try {
            onClick();
        } catch (...) {
            // Nothing crosses back into the environment.
        }
    }
    // S_OK even when the handler threw or the sink was already detached.
    return S_OK;
}

CommandMenu::CommandMenu(const ComRef<IDispatch>& vbe, UINT codePage, ClickHandler onClick) {
    try {
        Dispatcher environment(vbe);
        Dispatcher bars(environment.Get(L"CommandBars").AsObject());
        Dispatcher addIns(bars.Get(L"Item", {ComVariant::String(L"Add-Ins")}).AsObject());
        Dispatcher controls(addIns.Get(L"Controls").AsObject());
        Dispatcher events(environment.Get(L"Events").AsObject());
        for (const AddInCommandDesign& design : kAddInCommands) {
            // The Button goes into buttons_ before its control exists, so whatever a later step
            // throws, Remove sees each field set so far.
            Button& button = buttons_.emplace_back();
            button.Control =
                controls.Call(L"Add", {ComVariant::Long(kMsoControlButton)}).AsObject();
            Dispatcher control(button.Control);
            control.Put(L"Caption", ComVariant::String(WideFromCodePage(
                                        LoadResString(design.CaptionId), codePage)));
            control.Put(L"Tag", ComVariant::String(design.Tag));

            // The event source is asked for per control, passing that control, so each button gets
            // its own source and sink.
            const ComRef<IDispatch> source =
                events.Get(L"CommandBarEvents", {ComVariant::Object(button.Control.Get())})
                    .AsObject();
            ComRef<IConnectionPointContainer> container;
            // A null source is treated as a failure rather than dereferenced.
            HRESULT hr = source
                             ? source->QueryInterface(IID_IConnectionPointContainer,
                                                      reinterpret_cast<void**>(container.Receive()))
                             : E_POINTER;
            if (FAILED(hr)) throw DispatchError(hr, "CommandBarEvents is no event source");
            ComRef<IConnectionPoint> point;
            hr = container->FindConnectionPoint(kIidDispCommandBarControlEvents, point.Receive());
            if (FAILED(hr)) throw DispatchError(hr, "CommandBarEvents has no Click events");
            // The command is copied into the lambda so that each sink reports its own button;
            // onClick is copied too and outlives the constructor's argument.
            const AddInCommand command = design.Command;
            button.Sink =
                ComRef<ClickSink>::Adopt(new ClickSink([onClick, command] { onClick(command); }));
            DWORD cookie = 0;
            hr = point->Advise(button.Sink.Get(), &cookie);
            if (FAILED(hr)) throw DispatchError(hr, "the Click events refused the add-in's sink");
            // Point and Cookie are set only after Advise succeeds, so Remove never unadvises a
            // cookie that was not handed out.
            button.Point = point;
            button.Cookie = cookie;
        }
    } catch (...) {
        Remove();
        throw;
    }
}

CommandMenu::~CommandMenu() {
    Remove();
}

void CommandMenu::Remove() {
    // The last added goes first, as a stack of menu items is taken down.
    for (auto b = buttons_.rbegin(); b != buttons_.rend(); ++b) {
        // Detaching first means that a click arriving before Unadvise completes runs nothing.
        if (b->Sink) b->Sink->Detach();
        if (b->Point) b->Point->Unadvise(b->Cookie);
        if (b->Control) {
            try {
                Dispatcher(b->Control).Call(L"Delete");
            } catch (const DispatchError&) {
                // Deleted already (by the user, or with its menu): nothing to undo.
            }
        }
    }
    // Clearing drops this side's references; a sink the environment still holds stays detached
    // until it is released there.
    buttons_.clear();
}

} // namespace tnwk::vb6
