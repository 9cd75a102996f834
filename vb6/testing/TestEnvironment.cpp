/*
 * Builds a late-bound model of the VB6 extensibility objects over the host's vbide objects, so the
 * add-in can be tested without the real environment. Each model object is an Exposed, a
 * DispatchObject whose members are counted in a shared CallLog under keys such as
 * "CodeModule.Lines", and whose VB errors reach the caller as control-facility HRESULTs. Texts
 * cross between the project's code page and BSTRs through Env. EnvironmentChrome keeps command
 * bars, controls and advised sinks in a shared State that the chrome objects reach only through
 * weak pointers, and a test presses a control to fire Click into every sink. ExposeVBE is the root
 * from which all the other objects are reached.
 */
#include "vb6/testing/TestEnvironment.h"

#include "host/Component.h"
#include "host/Project.h"
#include "shell/runtime/Err.h"

#include <olectl.h>

#include <algorithm>
#include <cwctype>
#include <functional>

namespace tnwk::vb6::testing {

void CallLog::Count(const std::wstring& member) {
    std::lock_guard lock(mutex_);
    // Counts are keyed by the member text; a key not yet present starts at zero on its first use.
    ++counts_[member];
}

std::map<std::wstring, long> CallLog::Counts() const {
    std::lock_guard lock(mutex_);
    return counts_;
}

long CallLog::Total() const {
    std::lock_guard lock(mutex_);
    long n = 0;
    // Sums every member's count under the same lock that Count takes.
    for (const auto& [member, count] : counts_)
        n += count;
    return n;
}

long CallLog::Of(const std::wstring& member) const {
    std::lock_guard lock(mutex_);
    // A member never called reads 0, and unlike Count this adds no entry to the map.
    const auto it = counts_.find(member);
    return it == counts_.end() ? 0 : it->second;
}

void CallLog::Clear() {
    std::lock_guard lock(mutex_);
    counts_.clear();
}

namespace {

struct Env {
    // The log is shared by every copy of this Env, so all objects made from it count into one map.
    // Code page 1252 applies until ExposeVBE sets the chrome's Env.
    std::shared_ptr<CallLog> Log;
    UINT CodePage = 1252;

    std::wstring Wide(const Text& text) const { return WideFromCodePage(text, CodePage); }
    Text Bytes(const std::wstring& wide) const { return CodePageFromWide(wide, CodePage); }
    ComVariant String(const Text& text) const { return ComVariant::String(Wide(text)); }
};

// The arguments of one call, in VB's order, as the caller passed them.
class Args {
public:
    // Holds the raw vector by reference, so an Args must not outlive the call that built it.
    explicit Args(std::vector<VARIANT*>& raw) : raw_(raw) {}

    bool Has(size_t i) const {
        if (i >= raw_.size()) return false;
        const VARIANT* v = raw_[i];
        // A Variant passed by reference is looked through first. An argument then counts as given
        // unless it lies past the end, is the DISP_E_PARAMNOTFOUND marker that stands for an
        // omitted optional, or is Empty.
        if (v->vt == (VT_VARIANT | VT_BYREF)) v = v->pvarVal;
        return !(v->vt == VT_ERROR && v->scode == DISP_E_PARAMNOTFOUND) && v->vt != VT_EMPTY;
    }
    ComVariant At(size_t i) const {
        if (!Has(i)) throw DispatchError(DISP_E_PARAMNOTFOUND, "an argument is missing");
        // VariantCopyInd copies through a by-reference argument, so the result owns a plain value
        // the handler may convert.
        ComVariant v;
        ::VariantCopyInd(&v.Raw(), raw_[i]);
        return v;
    }
    long Long(size_t i) const { return At(i).AsLong(); }
    // An omitted argument yields `otherwise`; Find's three flags default to false this way.
    bool Bool(size_t i, bool otherwise) const { return Has(i) ? At(i).AsBool() : otherwise; }
    std::wstring Wide(size_t i) const { return At(i).AsWide(); }
    // Only a string argument counts as text, so Item("2") searches by name rather than by
    // position.
    bool IsText(size_t i) const { return Has(i) && At(i).Type() == VT_BSTR; }

    // An out parameter: the caller's variable receives the value.
    void Set(size_t i, ComVariant value) const {
        if (i >= raw_.size()) throw DispatchError(DISP_E_PARAMNOTFOUND, "an argument is missing");
        VARIANT* v = raw_[i];
        // A Variant passed by reference takes over the value: its old content is cleared, the raw
        // VARIANT is moved in, and the local one is reset so that its destructor does not clear
        // what the caller now owns. A Long passed by reference receives the converted value
        // instead.
        if (v->vt == (VT_VARIANT | VT_BYREF)) {
            ::VariantClear(v->pvarVal);
            *v->pvarVal = value.Raw();
            ::VariantInit(&value.Raw());
        } else if (v->vt == (VT_I4 | VT_BYREF)) {
            *v->plVal = value.AsLong();
        } else {
            // Any other form, such as an argument passed by value, cannot carry a result back to
            // the caller.
            throw DispatchError(DISP_E_TYPEMISMATCH, "an out argument is not passed by reference");
        }
    }

private:
    std::vector<VARIANT*>& raw_;
};

// One object of the model: its members counted and their VB errors turned
// into the environment's.
class Exposed : public DispatchObject {
public:
    using Handler = std::function<ComVariant(const Args& args, WORD flags)>;

    // kind_ prefixes every counted member name, as "Window" does in "Window.Close".
    Exposed(const Env& env, std::wstring kind) : env_(env), kind_(std::move(kind)) {}

    void On(const std::wstring& name, Handler handler) {
        // Each member keeps its own copy of the Env and of its counted key, so the member does not
        // depend on this Exposed's fields once it is registered.
        AddMember(name, [env = env_, key = kind_ + L"." + name,
                         handler = std::move(handler)](std::vector<VARIANT*>& raw, WORD flags) {
            // The call is counted before the handler runs, so calls that then fail are counted
            // too.
            env.Log->Count(key);
            try {
                return handler(Args(raw), flags);
            } catch (const VBError& e) {
                // A VB error number becomes a control-facility failure: Number 9 gives
                // MAKE_HRESULT(1, 10, 9), which is 0x800A0009. The description is converted from
                // the project's code page to UTF-8 bytes for the message.
                throw DispatchError(MAKE_HRESULT(1, FACILITY_CONTROL, e.Number & 0xFFFF),
                                    CodePageFromWide(env.Wide(e.Description), CP_UTF8));
            }
        });
    }

    // The Variant shares the object, so the ComRef's own reference is dropped on return.
    static ComVariant Value(ComRef<IDispatch> object) { return ComVariant::Object(object.Get()); }

private:
    Env env_;
    std::wstring kind_;
};

ComRef<IDispatch> Adopt(Exposed* object) {
    // A new Exposed already holds one reference, because DispatchObject's count starts at 1; Adopt
    // takes that one over instead of adding another.
    return ComRef<IDispatch>::Adopt(object);
}

ComRef<IDispatch> ExposeWindow(const Env& env, std::shared_ptr<vbide::Window> window) {
    // Each call makes a new object around the same window, so two reads of a Window property give
    // two distinct objects.
    if (!window) return {};
    auto* o = new Exposed(env, L"Window");
    o->On(L"Caption", [env, window](const Args&, WORD) { return env.String(window->Caption()); });
    o->On(L"Visible", [window](const Args& a, WORD flags) {
        // One member serves both forms: a put sets visibility from the first argument, and a get
        // returns it.
        if (flags & DISPATCH_PROPERTYPUT) {
            window->SetVisible(a.At(0).AsBool());
            return ComVariant();
        }
        return ComVariant::Bool(window->Visible());
    });
    o->On(L"Close", [window](const Args&, WORD) {
        window->Close();
        return ComVariant();
    });
    return Adopt(o);
}

ComRef<IDispatch> ExposeModule(const Env& env, std::shared_ptr<vbide::CodeModule> module);
ComRef<IDispatch> ExposeComponent(const Env& env, std::shared_ptr<vbide::VBComponent> component);

ComRef<IDispatch> ExposePane(const Env& env, std::shared_ptr<vbide::CodePane> pane) {
    if (!pane) return {};
    auto* o = new Exposed(env, L"CodePane");
    o->On(L"CodeModule", [env, pane](const Args&, WORD) {
        return Exposed::Value(ExposeModule(env, pane->CodeModule()));
    });
    o->On(L"Window", [env, pane](const Args&, WORD) {
        return Exposed::Value(ExposeWindow(env, pane->Window()));
    });
    o->On(L"GetSelection", [pane](const Args& a, WORD) {
        // Four out parameters in VB's order: start line, start column, end line and end column.
        // Set throws when fewer than four were passed.
        long sl = 0, sc = 0, el = 0, ec = 0;
        pane->GetSelection(sl, sc, el, ec);
        a.Set(0, ComVariant::Long(sl));
        a.Set(1, ComVariant::Long(sc));
        a.Set(2, ComVariant::Long(el));
        a.Set(3, ComVariant::Long(ec));
        return ComVariant();
    });
    o->On(L"SetSelection", [pane](const Args& a, WORD) {
        pane->SetSelection(a.Long(0), a.Long(1), a.Long(2), a.Long(3));
        return ComVariant();
    });
    return Adopt(o);
}

vbide::vbext_ProcKind Kind(const Args& a, size_t i) {
    // The number passes through to the enum unchecked.
    return static_cast<vbide::vbext_ProcKind>(a.Long(i));
}

ComRef<IDispatch> ExposeModule(const Env& env, std::shared_ptr<vbide::CodeModule> module) {
    if (!module) return {};
    auto* o = new Exposed(env, L"CodeModule");
    o->On(L"Lines", [env, module](const Args& a, WORD) {
        // Lines(start, count) returns the module's bytes converted to a BSTR with the project's
        // code page.
        return env.String(module->Lines(a.Long(0), a.Long(1)));
    });
    o->On(L"CountOfLines",
          [module](const Args&, WORD) { return ComVariant::Long(module->CountOfLines()); });
    o->On(L"CountOfDeclarationLines", [module](const Args&, WORD) {
        return ComVariant::Long(module->CountOfDeclarationLines());
    });
    o->On(L"InsertLines", [env, module](const Args& a, WORD) {
        // The new text arrives as a BSTR and is stored as the project's bytes.
        module->InsertLines(a.Long(0), env.Bytes(a.Wide(1)));
        return ComVariant();
    });
    o->On(L"DeleteLines", [module](const Args& a, WORD) {
        // The count defaults to one line when the caller omits it.
        module->DeleteLines(a.Long(0), a.Has(1) ? a.Long(1) : 1);
        return ComVariant();
    });
    o->On(L"ReplaceLine", [env, module](const Args& a, WORD) {
        module->ReplaceLine(a.Long(0), env.Bytes(a.Wide(1)));
        return ComVariant();
    });
    o->On(L"ProcStartLine", [env, module](const Args& a, WORD) {
        return ComVariant::Long(module->ProcStartLine(env.Bytes(a.Wide(0)), Kind(a, 1)));
    });
    o->On(L"ProcBodyLine", [env, module](const Args& a, WORD) {
        return ComVariant::Long(module->ProcBodyLine(env.Bytes(a.Wide(0)), Kind(a, 1)));
    });
    o->On(L"ProcCountLines", [env, module](const Args& a, WORD) {
        return ComVariant::Long(module->ProcCountLines(env.Bytes(a.Wide(0)), Kind(a, 1)));
    });
    o->On(L"ProcOfLine", [env, module](const Args& a, WORD) {
        // The kind starts as vbext_pk_Proc and ProcOfLine may change it; it goes back through the
        // caller's second argument.
        vbide::vbext_ProcKind kind = vbide::vbext_pk_Proc;
        const Text name = module->ProcOfLine(a.Long(0), kind);
        a.Set(1, ComVariant::Long(kind));
        return env.String(name);
    });
    o->On(L"Find", [env, module](const Args& a, WORD) {
        // Arguments 1 to 4 are in/out: they give the search range and receive the match's
        // position. They are written back whether or not the text was found.
        long sl = a.Long(1), sc = a.Long(2), el = a.Long(3), ec = a.Long(4);
        // The three optional Booleans in places 5 to 7 default to false when omitted.
        const bool found = module->Find(env.Bytes(a.Wide(0)), sl, sc, el, ec, a.Bool(5, false),
                                        a.Bool(6, false), a.Bool(7, false));
        a.Set(1, ComVariant::Long(sl));
        a.Set(2, ComVariant::Long(sc));
        a.Set(3, ComVariant::Long(el));
        a.Set(4, ComVariant::Long(ec));
        return ComVariant::Bool(found);
    });
    o->On(L"CodePane", [env, module](const Args&, WORD) {
        return Exposed::Value(ExposePane(env, module->CodePane()));
    });
    o->On(L"Parent", [env, module](const Args&, WORD) {
        return Exposed::Value(ExposeComponent(env, module->Parent()));
    });
    return Adopt(o);
}

ComRef<IDispatch> ExposeComponent(const Env& env, std::shared_ptr<vbide::VBComponent> component) {
    if (!component) return {};
    auto* o = new Exposed(env, L"VBComponent");
    o->On(L"Name", [env, component](const Args& a, WORD flags) {
        if (flags & DISPATCH_PROPERTYPUT) {
            component->SetName(env.Bytes(a.Wide(0)));
            return ComVariant();
        }
        return env.String(component->Name());
    });
    o->On(L"Type", [component](const Args&, WORD) { return ComVariant::Long(component->Type()); });
    o->On(L"CodeModule", [env, component](const Args&, WORD) {
        return Exposed::Value(ExposeModule(env, component->CodeModule()));
    });
    o->On(L"DesignerWindow", [env, component](const Args&, WORD) {
        return Exposed::Value(ExposeWindow(env, component->DesignerWindow()));
    });
    o->On(L"FileNames", [env, component](const Args& a, WORD) {
        // The index is narrowed to short, as the host's FileNames takes it.
        const short index = static_cast<short>(a.Long(0));
        // The host's file by its own name, as the environment gives it.
        const auto* c = dynamic_cast<const host::Component*>(component.get());
        // Index 1 of a host component returns the file's wide name directly, without passing it
        // through the code page. Any other index or kind of component goes through the project's
        // text.
        if (c && index == 1) return ComVariant::String(c->File().wstring());
        return env.String(component->FileNames(index));
    });
    return Adopt(o);
}

bool SameName(const std::wstring& a, const std::wstring& b) {
    // Lengths must match, and then each character is compared after towlower, so "Module1" and
    // "module1" match while a trailing space does not.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    return true;
}

ComRef<IDispatch> ExposeComponents(const Env& env, std::shared_ptr<vbide::VBComponents> list) {
    if (!list) return {};
    auto* o = new Exposed(env, L"VBComponents");
    o->On(L"Count", [list](const Args&, WORD) { return ComVariant::Long(list->Count()); });
    o->On(L"Item", [env, list](const Args& a, WORD) {
        // A string finds the first component whose name matches without regard to case, and raises
        // VB error 9 when none does. A number is a position from 1 that must lie within Count.
        if (a.IsText(0)) {
            const std::wstring name = a.Wide(0);
            for (long i = 1; i <= list->Count(); ++i)
                if (SameName(env.Wide(list->Item(i)->Name()), name))
                    return Exposed::Value(ExposeComponent(env, list->Item(i)));
            RaiseError(9);
        }
        const long index = a.Long(0);
        if (index < 1 || index > list->Count()) RaiseError(9);
        return Exposed::Value(ExposeComponent(env, list->Item(index)));
    });
    o->On(L"Import", [env, list](const Args& a, WORD) {
        // The path is converted to the project's bytes, and the component AddFile returns is
        // exposed as the result.
        return Exposed::Value(ExposeComponent(env, list->AddFile(env.Bytes(a.Wide(0)))));
    });
    return Adopt(o);
}

ComRef<IDispatch> ExposeProject(const Env& env, std::shared_ptr<vbide::VBProject> project) {
    if (!project) return {};
    auto* o = new Exposed(env, L"VBProject");
    o->On(L"Name", [env, project](const Args&, WORD) { return env.String(project->Name()); });
    o->On(L"FileName", [project](const Args&, WORD) {
        // Only a host::Project knows its file; any other project answers an empty string.
        const auto* p = dynamic_cast<const host::Project*>(project.get());
        return ComVariant::String(p ? p->File().wstring() : std::wstring());
    });
    // vbext_pt_ActiveXDll for a server, vbext_pt_StandardExe otherwise: what
    // this host can tell.
    o->On(L"Type", [project](const Args&, WORD) {
        return ComVariant::Long(project->RunsUnattended() ? 2 : 0);
    });
    o->On(L"VBComponents", [env, project](const Args&, WORD) {
        return Exposed::Value(ExposeComponents(env, project->VBComponents()));
    });
    o->On(L"MakeCompiledFile", [project](const Args&, WORD) {
        project->MakeCompiledFile();
        return ComVariant();
    });
    return Adopt(o);
}

} // namespace

// ------------------------------------------------------------------ chrome

struct EnvironmentChrome::State {
    // An advised sink: the cookie that Advise gave and a reference to the sink's event interface.
    struct Sink {
        DWORD Cookie;
        ComRef<IDispatch> Object;
    };
    // One control. Records are marked Deleted and never erased, so ids, sink lists and cookies
    // stay findable for the life of the State.
    struct Record {
        long Id;
        Control Shown;
        bool Deleted = false;
        // The control's one object, made when first asked for, so that
        // CommandBarEvents knows it again; dropped when it is deleted.
        ComRef<IDispatch> Object;
        // Kept past Delete: a sink not unadvised is still the environment's.
        std::vector<Sink> Sinks;
    };

    Env Calls;
    HWND MainWindow = nullptr;
    std::vector<std::wstring> Bars;
    std::vector<Record> Controls;
    // The constructor's 13 built-in controls take ids 1 to 13, so the first control added
    // afterwards gets 14.
    long NextId = 1;
    // One counter serves all controls, so each cookie is unique within the State and Unadvise can
    // find it without knowing the control.
    DWORD NextCookie = 1;

    // Deleted records are found too; callers check Deleted themselves.
    Record* Find(long id) {
        for (Record& r : Controls)
            if (r.Id == id) return &r;
        return nullptr;
    }
    // The returned reference lasts only until the next Add, which may move Controls, so callers
    // read what they need from it at once.
    Record& Add(const std::wstring& bar, long type, const std::wstring& caption, bool builtIn) {
        Record r{NextId++, {}, false, {}, {}};
        r.Shown.Bar = bar;
        r.Shown.Type = type;
        r.Shown.Caption = caption;
        r.Shown.BuiltIn = builtIn;
        Controls.push_back(std::move(r));
        return Controls.back();
    }
    // The live controls of one bar, in the order they were added. The pointers are valid only
    // until Controls grows.
    std::vector<Record*> OfBar(const std::wstring& bar) {
        std::vector<Record*> out;
        for (Record& r : Controls)
            if (!r.Deleted && r.Shown.Bar == bar) out.push_back(&r);
        return out;
    }
};

namespace {

using ChromeState = EnvironmentChrome::State;

std::shared_ptr<ChromeState> Lock(const std::weak_ptr<ChromeState>& weak) {
    auto state = weak.lock();
    // Once the chrome's State is gone, any call through a chrome object raises VB error 91 instead
    // of reaching freed state.
    if (!state) RaiseError(91);
    return state;
}

bool SameObject(IUnknown* a, IUnknown* b) {
    // Two interface pointers are one COM object when their IUnknown pointers are equal. A null on
    // either side, or a failed query, never counts as the same.
    if (!a || !b) return false;
    ComRef<IUnknown> ua, ub;
    a->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(ua.Receive()));
    b->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(ub.Receive()));
    return ua && ua.Get() == ub.Get();
}

// A text property of a control: get, or put when the call puts.
ComVariant TextProperty(std::wstring& field, const Args& a, WORD flags) {
    // `field` refers into the live record, so a put changes what Controls() reports.
    if (flags & DISPATCH_PROPERTYPUT) {
        field = a.Wide(0);
        return ComVariant();
    }
    return ComVariant::String(field);
}

ComRef<IDispatch> ControlObject(const std::weak_ptr<ChromeState>& weak, long id) {
    // One object per control. A cached object is returned as it is, so every Item, Add or Press
    // for one id yields the same pointer, which CommandBarEvents relies on when it matches by
    // identity. A missing or deleted record raises VB error 5.
    const auto state = Lock(weak);
    ChromeState::Record* record = state->Find(id);
    if (!record || record->Deleted) RaiseError(5);
    if (record->Object) return record->Object;
    auto* o = new Exposed(state->Calls, L"CommandBarControl");
    // The record by its id, on every call: a deleted control answers nothing.
    const auto live = [weak, id]() -> ChromeState::Record& {
        // The lookup runs on every call because a Record reference taken earlier could dangle once
        // Controls grows.
        ChromeState::Record* r = Lock(weak)->Find(id);
        if (!r || r->Deleted) RaiseError(5);
        return *r;
    };
    o->On(L"Caption", [live](const Args& a, WORD flags) {
        return TextProperty(live().Shown.Caption, a, flags);
    });
    o->On(L"ToolTipText", [live](const Args& a, WORD flags) {
        return TextProperty(live().Shown.ToolTipText, a, flags);
    });
    o->On(L"Tag",
          [live](const Args& a, WORD flags) { return TextProperty(live().Shown.Tag, a, flags); });
    o->On(L"Enabled", [live](const Args& a, WORD flags) {
        if (flags & DISPATCH_PROPERTYPUT) {
            live().Shown.Enabled = a.At(0).AsBool();
            return ComVariant();
        }
        return ComVariant::Bool(live().Shown.Enabled);
    });
    o->On(L"Type", [live](const Args&, WORD) { return ComVariant::Long(live().Shown.Type); });
    o->On(L"Delete", [live](const Args&, WORD) {
        ChromeState::Record& r = live();
        // Only the flag changes: the record stays in Controls with its sinks, and its bar's Count
        // and Item skip it from now on.
        r.Deleted = true;
        // The record lets go of the object: who holds it still may, and
        // finds it deleted.
        const ComRef<IDispatch> object = std::move(r.Object);
        r.Object = {};
        return ComVariant();
    });
    // The cache keeps the reference the new object started with, and the caller gets its own copy.
    record->Object = Adopt(o);
    return record->Object;
}

ComRef<IDispatch> ExposeControls(const std::weak_ptr<ChromeState>& weak, const std::wstring& bar) {
    auto* o = new Exposed(Lock(weak)->Calls, L"CommandBarControls");
    o->On(L"Count", [weak, bar](const Args&, WORD) {
        // Only live controls are counted.
        return ComVariant::Long(static_cast<long>(Lock(weak)->OfBar(bar).size()));
    });
    o->On(L"Item", [weak, bar](const Args& a, WORD) {
        const auto state = Lock(weak);
        const auto controls = state->OfBar(bar);
        const long index = a.Long(0);
        // Positions count from 1 among live controls: with three added and the second deleted,
        // Item(2) is the third.
        if (index < 1 || index > static_cast<long>(controls.size())) RaiseError(9);
        return Exposed::Value(ControlObject(weak, controls[static_cast<size_t>(index - 1)]->Id));
    });
    // Add(Type, Id, Parameter, Before, Temporary): at the end, whatever Before says.
    o->On(L"Add", [weak, bar](const Args& a, WORD) {
        // The type defaults to 1, the button type noted in the constructor; the caption starts
        // empty and the control is not built in. The id is read at once because Add's reference
        // may not last.
        const long id = Lock(weak)->Add(bar, a.Has(0) ? a.Long(0) : 1, L"", false).Id;
        return Exposed::Value(ControlObject(weak, id));
    });
    return Adopt(o);
}

ComRef<IDispatch> ExposeBar(const std::weak_ptr<ChromeState>& weak, const std::wstring& bar) {
    auto* o = new Exposed(Lock(weak)->Calls, L"CommandBar");
    // Answers the name as stored, not the spelling the caller used in Item.
    o->On(L"Name", [bar](const Args&, WORD) { return ComVariant::String(bar); });
    o->On(L"Controls",
          [weak, bar](const Args&, WORD) { return Exposed::Value(ExposeControls(weak, bar)); });
    return Adopt(o);
}

ComRef<IDispatch> ExposeBars(const std::weak_ptr<ChromeState>& weak) {
    auto* o = new Exposed(Lock(weak)->Calls, L"CommandBars");
    o->On(L"Count", [weak](const Args&, WORD) {
        return ComVariant::Long(static_cast<long>(Lock(weak)->Bars.size()));
    });
    o->On(L"Item", [weak](const Args& a, WORD) {
        const auto state = Lock(weak);
        const auto& bars = state->Bars;
        // A name matched without regard to case gives its bar, and no match raises VB error 5. A
        // number outside 1 to Count raises VB error 9.
        if (a.IsText(0)) {
            const std::wstring name = a.Wide(0);
            for (const std::wstring& bar : bars)
                if (SameName(bar, name)) return Exposed::Value(ExposeBar(weak, bar));
            RaiseError(5);
        }
        const long index = a.Long(0);
        if (index < 1 || index > static_cast<long>(bars.size())) RaiseError(9);
        return Exposed::Value(ExposeBar(weak, bars[static_cast<size_t>(index - 1)]));
    });
    return Adopt(o);
}

// One control's Click events: the source VBE.Events.CommandBarEvents(ctrl)
// gives, which is its own connection point.
class EventSource final : public DispatchObject,
                          public IConnectionPointContainer,
                          public IConnectionPoint {
public:
    // Holds the state weakly and the control only by id, so it keeps neither alive. Several
    // sources for one control share that control's sink list in the State.
    EventSource(std::weak_ptr<ChromeState> state, long id) : state_(std::move(state)), id_(id) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        // The two connection interfaces are answered here and every other one goes to
        // DispatchObject, so one reference count serves all three bases.
        if (::IsEqualIID(iid, IID_IConnectionPointContainer)) {
            *out = static_cast<IConnectionPointContainer*>(this);
        } else if (::IsEqualIID(iid, IID_IConnectionPoint)) {
            *out = static_cast<IConnectionPoint*>(this);
        } else {
            return DispatchObject::QueryInterface(iid, out);
        }
        AddRef();
        return S_OK;
    }
    // Forwarding to DispatchObject settles the IUnknown methods that each of the three bases
    // declares.
    ULONG STDMETHODCALLTYPE AddRef() override { return DispatchObject::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return DispatchObject::Release(); }

    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** out) override {
        if (out) *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid, IConnectionPoint** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        // Counted before the interface check, so lookups of other interfaces are counted too.
        Count(L"FindConnectionPoint");
        // Only the control event interface has a connection point, and that point is this object
        // itself.
        if (!::IsEqualIID(iid, kIidDispCommandBarControlEvents)) return CONNECT_E_NOCONNECTION;
        *out = this;
        AddRef();
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override {
        if (!iid) return E_POINTER;
        *iid = kIidDispCommandBarControlEvents;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE
    GetConnectionPointContainer(IConnectionPointContainer** out) override {
        if (!out) return E_POINTER;
        *out = this;
        AddRef();
        return S_OK;
    }
    // As a connection point does: the sink must answer the event interface.
    HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override {
        if (!sink || !cookie) return E_POINTER;
        Count(L"Advise");
        const auto state = state_.lock();
        ChromeState::Record* record = state ? state->Find(id_) : nullptr;
        // Advise on a deleted control, or once the state is gone, fails.
        if (!record || record->Deleted) return E_FAIL;
        ComRef<IDispatch> events;
        // The sink is kept as the event interface it answers to, so Press can call Invoke on it; a
        // sink without that interface cannot connect.
        if (FAILED(sink->QueryInterface(kIidDispCommandBarControlEvents,
                                        reinterpret_cast<void**>(events.Receive()))))
            return CONNECT_E_CANNOTCONNECT;
        *cookie = state->NextCookie++;
        record->Sinks.push_back({*cookie, std::move(events)});
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override {
        Count(L"Unadvise");
        const auto state = state_.lock();
        if (!state) return CONNECT_E_NOCONNECTION;
        // Every record is searched, deleted ones included, because the cookie does not name its
        // control and Delete keeps sinks.
        for (ChromeState::Record& r : state->Controls) {
            const auto it =
                std::find_if(r.Sinks.begin(), r.Sinks.end(),
                             [&](const ChromeState::Sink& s) { return s.Cookie == cookie; });
            if (it == r.Sinks.end()) continue;
            // Released outside the list: the sink's end may call back.
            const ComRef<IDispatch> sink = std::move(it->Object);
            r.Sinks.erase(it);
            return S_OK;
        }
        // An unknown cookie, or one already removed, fails.
        return CONNECT_E_NOCONNECTION;
    }
    HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** out) override {
        if (out) *out = nullptr;
        return E_NOTIMPL;
    }

private:
    void Count(const wchar_t* member) {
        // Counted under "CommandBarEvents." and nothing once the state is gone, since a source may
        // outlive the chrome.
        if (const auto state = state_.lock())
            state->Calls.Log->Count(L"CommandBarEvents." + std::wstring(member));
    }

    std::weak_ptr<ChromeState> state_;
    long id_;
};

ComRef<IDispatch> ExposeEvents(const std::weak_ptr<ChromeState>& weak) {
    auto* o = new Exposed(Lock(weak)->Calls, L"Events");
    o->On(L"CommandBarEvents", [weak](const Args& a, WORD) {
        // The argument must be a control object this chrome handed out: it is matched by identity
        // to a live record's cached object, and anything else raises VB error 5. Each call makes a
        // new EventSource for that control.
        const ComRef<IDispatch> control = a.At(0).AsObject();
        for (const ChromeState::Record& r : Lock(weak)->Controls)
            if (!r.Deleted && SameObject(r.Object.Get(), control.Get()))
                return Exposed::Value(ComRef<IDispatch>::Adopt(new EventSource(weak, r.Id)));
        RaiseError(5);
    });
    return Adopt(o);
}

ComRef<IDispatch> ExposeMainWindow(const std::weak_ptr<ChromeState>& weak) {
    auto* o = new Exposed(Lock(weak)->Calls, L"MainWindow");
    o->On(L"hWnd", [weak](const Args&, WORD) {
        // The handle given to EnvironmentChrome's constructor, returned as a Long.
        return ComVariant::Long(
            static_cast<long>(reinterpret_cast<LONG_PTR>(Lock(weak)->MainWindow)));
    });
    // Caption and Visible are fixed answers and never reach the state.
    o->On(L"Caption", [](const Args&, WORD) {
        return ComVariant::String(L"Project1 - Microsoft Visual Basic [design]");
    });
    o->On(L"Visible", [](const Args&, WORD) { return ComVariant::Bool(true); });
    return Adopt(o);
}

} // namespace

EnvironmentChrome::EnvironmentChrome(HWND mainWindow) : state_(std::make_shared<State>()) {
    state_->MainWindow = mainWindow;
    // A few of VB6's own controls on each bar: what the add-in must leave alone.
    const struct {
        const wchar_t* Bar;
        long Type; // msoControlButton 1, msoControlPopup 10
        std::initializer_list<const wchar_t*> Captions;
    } bars[] = {
        {L"Menu Bar", 10, {L"&File", L"&Edit", L"&View", L"&Project", L"Add-&Ins", L"&Help"}},
        {L"Add-Ins", 1, {L"&Add-In Manager..."}},
        {L"View", 1, {L"&Code", L"O&bject", L"Immediate Window"}},
        {L"Standard", 1, {L"Add Standard EXE Project", L"Open Project...", L"Save Project"}},
    };
    // Bars are stored in the order listed. Each caption becomes a built-in control of its bar's
    // type, taking ids 1 to 13 in that same order.
    for (const auto& bar : bars) {
        state_->Bars.push_back(bar.Bar);
        for (const wchar_t* caption : bar.Captions)
            state_->Add(bar.Bar, bar.Type, caption, true);
    }
}

// Live controls grouped by bar in the order of Bars, each with the number of sinks advised on it.
std::vector<EnvironmentChrome::Control> EnvironmentChrome::Controls() const {
    std::vector<Control> out;
    for (const std::wstring& bar : state_->Bars)
        for (const State::Record* r : state_->OfBar(bar)) {
            out.push_back(r->Shown);
            out.back().Sinks = static_cast<long>(r->Sinks.size());
        }
    return out;
}

// Presses the first live control whose caption equals the text exactly, with ampersand and case
// included; returns false when there is none.
bool EnvironmentChrome::Press(const std::wstring& caption) {
    State::Record* record = nullptr;
    for (State::Record& r : state_->Controls)
        if (!r.Deleted && r.Shown.Caption == caption) {
            record = &r;
            break;
        }
    if (!record) return false;
    // Copies: a handler may unadvise, delete or add controls meanwhile.
    const ComRef<IDispatch> control = ControlObject(state_, record->Id);
    std::vector<ComRef<IDispatch>> sinks;
    for (const State::Sink& s : record->Sinks)
        sinks.push_back(s.Object);
    for (const ComRef<IDispatch>& sink : sinks) {
        // Each sink gets fresh false flags, and what a sink sets in them is not read back.
        VARIANT_BOOL handled = VARIANT_FALSE, cancelDefault = VARIANT_FALSE;
        // The arguments are in reverse of Click(Ctrl, Handled, CancelDefault): the control sits at
        // index 2 and CancelDefault at index 0.
        VARIANT args[3]; // last first
        for (VARIANT& v : args)
            ::VariantInit(&v);
        args[2].vt = VT_DISPATCH;
        args[2].pdispVal = control.Get();
        args[1].vt = VT_BOOL | VT_BYREF;
        args[1].pboolVal = &handled;
        args[0].vt = VT_BOOL | VT_BYREF;
        args[0].pboolVal = &cancelDefault;
        DISPPARAMS params{args, nullptr, 3, 0};
        // The HRESULT is ignored, so a failing sink does not stop the ones after it.
        sink->Invoke(kDispIdClick, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr,
                     nullptr, nullptr);
    }
    // True once a control was found, also when no sink was advised on it.
    return true;
}

long EnvironmentChrome::AdvisedSinks() const {
    long n = 0;
    // Deleted controls are counted too, since their sinks remain until unadvised.
    for (const State::Record& r : state_->Controls)
        n += static_cast<long>(r.Sinks.size());
    return n;
}

namespace {

ComRef<IDispatch> ExposeProjects(const Env& env, std::shared_ptr<vbide::VBE> vbe) {
    auto* o = new Exposed(env, L"VBProjects");
    // The host's environment knows its active project only.
    o->On(L"Count",
          [vbe](const Args&, WORD) { return ComVariant::Long(vbe->ActiveVBProject() ? 1 : 0); });
    o->On(L"Item", [env, vbe](const Args& a, WORD) {
        const auto project = vbe->ActiveVBProject();
        if (!project) RaiseError(9);
        // A string must name the active project without regard to case, and a number must be 1;
        // anything else, or no active project, raises VB error 9.
        if (a.IsText(0) ? !SameName(a.Wide(0), env.Wide(project->Name())) : a.Long(0) != 1)
            RaiseError(9);
        return Exposed::Value(ExposeProject(env, project));
    });
    return Adopt(o);
}

} // namespace

ComRef<IDispatch> ExposeVBE(std::shared_ptr<vbide::VBE> vbe, UINT codePage,
                            std::shared_ptr<CallLog> log,
                            std::shared_ptr<EnvironmentChrome> chrome) {
    // Every object reached from the root copies this one Env, so all their calls count into `log`
    // and their texts use `codePage`.
    const Env env{std::move(log), codePage};
    auto* o = new Exposed(env, L"VBE");
    // Without a chrome, the VBE has no CommandBars, Events or MainWindow members.
    if (chrome) {
        // The chrome's objects take the same Env, so their calls land in the same log.
        chrome->state_->Calls = env;
        // Members hold the state weakly: the VBE object does not keep the chrome alive, and once
        // the chrome is gone these calls raise VB error 91.
        const std::weak_ptr<EnvironmentChrome::State> weak = chrome->state_;
        o->On(L"CommandBars",
              [weak](const Args&, WORD) { return Exposed::Value(ExposeBars(weak)); });
        o->On(L"Events", [weak](const Args&, WORD) { return Exposed::Value(ExposeEvents(weak)); });
        o->On(L"MainWindow",
              [weak](const Args&, WORD) { return Exposed::Value(ExposeMainWindow(weak)); });
    }
    o->On(L"Version", [](const Args&, WORD) { return ComVariant::String(L"6.00"); });
    // These follow the host's current choice on every call and give a new object each time.
    o->On(L"ActiveVBProject", [env, vbe](const Args&, WORD) {
        return Exposed::Value(ExposeProject(env, vbe->ActiveVBProject()));
    });
    o->On(L"VBProjects",
          [env, vbe](const Args&, WORD) { return Exposed::Value(ExposeProjects(env, vbe)); });
    o->On(L"ActiveCodePane", [env, vbe](const Args&, WORD) {
        return Exposed::Value(ExposePane(env, vbe->ActiveCodePane()));
    });
    o->On(L"SelectedVBComponent", [env, vbe](const Args&, WORD) {
        return Exposed::Value(ExposeComponent(env, vbe->SelectedVBComponent()));
    });
    return Adopt(o);
}

} // namespace tnwk::vb6::testing
