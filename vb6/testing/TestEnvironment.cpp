#include "vb6/testing/TestEnvironment.h"

#include "host/Component.h"
#include "host/Project.h"
#include "shell/runtime/Err.h"

#include <cwctype>
#include <functional>

namespace tnwk::vb6::testing {

void CallLog::Count(const std::wstring& member) {
    std::lock_guard lock(mutex_);
    ++counts_[member];
}

std::map<std::wstring, long> CallLog::Counts() const {
    std::lock_guard lock(mutex_);
    return counts_;
}

long CallLog::Total() const {
    std::lock_guard lock(mutex_);
    long n = 0;
    for (const auto& [member, count] : counts_)
        n += count;
    return n;
}

long CallLog::Of(const std::wstring& member) const {
    std::lock_guard lock(mutex_);
    const auto it = counts_.find(member);
    return it == counts_.end() ? 0 : it->second;
}

void CallLog::Clear() {
    std::lock_guard lock(mutex_);
    counts_.clear();
}

namespace {

struct Env {
    std::shared_ptr<CallLog> Log;
    UINT CodePage = 1252;

    std::wstring Wide(const Text& text) const { return WideFromCodePage(text, CodePage); }
    Text Bytes(const std::wstring& wide) const { return CodePageFromWide(wide, CodePage); }
    ComVariant String(const Text& text) const { return ComVariant::String(Wide(text)); }
};

// The arguments of one call, in VB's order, as the caller passed them.
class Args {
public:
    explicit Args(std::vector<VARIANT*>& raw) : raw_(raw) {}

    bool Has(size_t i) const {
        if (i >= raw_.size()) return false;
        const VARIANT* v = raw_[i];
        if (v->vt == (VT_VARIANT | VT_BYREF)) v = v->pvarVal;
        return !(v->vt == VT_ERROR && v->scode == DISP_E_PARAMNOTFOUND) && v->vt != VT_EMPTY;
    }
    ComVariant At(size_t i) const {
        if (!Has(i)) throw DispatchError(DISP_E_PARAMNOTFOUND, "an argument is missing");
        ComVariant v;
        ::VariantCopyInd(&v.Raw(), raw_[i]);
        return v;
    }
    long Long(size_t i) const { return At(i).AsLong(); }
    bool Bool(size_t i, bool otherwise) const { return Has(i) ? At(i).AsBool() : otherwise; }
    std::wstring Wide(size_t i) const { return At(i).AsWide(); }
    bool IsText(size_t i) const { return Has(i) && At(i).Type() == VT_BSTR; }

    // An out parameter: the caller's variable receives the value.
    void Set(size_t i, ComVariant value) const {
        if (i >= raw_.size()) throw DispatchError(DISP_E_PARAMNOTFOUND, "an argument is missing");
        VARIANT* v = raw_[i];
        if (v->vt == (VT_VARIANT | VT_BYREF)) {
            ::VariantClear(v->pvarVal);
            *v->pvarVal = value.Raw();
            ::VariantInit(&value.Raw());
        } else if (v->vt == (VT_I4 | VT_BYREF)) {
            *v->plVal = value.AsLong();
        } else {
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

    Exposed(const Env& env, std::wstring kind) : env_(env), kind_(std::move(kind)) {}

    void On(const std::wstring& name, Handler handler) {
        AddMember(name, [env = env_, key = kind_ + L"." + name,
                         handler = std::move(handler)](std::vector<VARIANT*>& raw, WORD flags) {
            env.Log->Count(key);
            try {
                return handler(Args(raw), flags);
            } catch (const VBError& e) {
                throw DispatchError(MAKE_HRESULT(1, FACILITY_CONTROL, e.Number & 0xFFFF),
                                    CodePageFromWide(env.Wide(e.Description), CP_UTF8));
            }
        });
    }

    static ComVariant Value(ComRef<IDispatch> object) { return ComVariant::Object(object.Get()); }

private:
    Env env_;
    std::wstring kind_;
};

ComRef<IDispatch> Adopt(Exposed* object) {
    return ComRef<IDispatch>::Adopt(object);
}

ComRef<IDispatch> ExposeWindow(const Env& env, std::shared_ptr<vbide::Window> window) {
    if (!window) return {};
    auto* o = new Exposed(env, L"Window");
    o->On(L"Caption", [env, window](const Args&, WORD) { return env.String(window->Caption()); });
    o->On(L"Visible", [window](const Args& a, WORD flags) {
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
    return static_cast<vbide::vbext_ProcKind>(a.Long(i));
}

ComRef<IDispatch> ExposeModule(const Env& env, std::shared_ptr<vbide::CodeModule> module) {
    if (!module) return {};
    auto* o = new Exposed(env, L"CodeModule");
    o->On(L"Lines", [env, module](const Args& a, WORD) {
        return env.String(module->Lines(a.Long(0), a.Long(1)));
    });
    o->On(L"CountOfLines",
          [module](const Args&, WORD) { return ComVariant::Long(module->CountOfLines()); });
    o->On(L"CountOfDeclarationLines", [module](const Args&, WORD) {
        return ComVariant::Long(module->CountOfDeclarationLines());
    });
    o->On(L"InsertLines", [env, module](const Args& a, WORD) {
        module->InsertLines(a.Long(0), env.Bytes(a.Wide(1)));
        return ComVariant();
    });
    o->On(L"DeleteLines", [module](const Args& a, WORD) {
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
        vbide::vbext_ProcKind kind = vbide::vbext_pk_Proc;
        const Text name = module->ProcOfLine(a.Long(0), kind);
        a.Set(1, ComVariant::Long(kind));
        return env.String(name);
    });
    o->On(L"Find", [env, module](const Args& a, WORD) {
        long sl = a.Long(1), sc = a.Long(2), el = a.Long(3), ec = a.Long(4);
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
        const short index = static_cast<short>(a.Long(0));
        // The host's file by its own name, as the environment gives it.
        const auto* c = dynamic_cast<const host::Component*>(component.get());
        if (c && index == 1) return ComVariant::String(c->File().wstring());
        return env.String(component->FileNames(index));
    });
    return Adopt(o);
}

bool SameName(const std::wstring& a, const std::wstring& b) {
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
        return Exposed::Value(ExposeComponent(env, list->AddFile(env.Bytes(a.Wide(0)))));
    });
    return Adopt(o);
}

ComRef<IDispatch> ExposeProject(const Env& env, std::shared_ptr<vbide::VBProject> project) {
    if (!project) return {};
    auto* o = new Exposed(env, L"VBProject");
    o->On(L"Name", [env, project](const Args&, WORD) { return env.String(project->Name()); });
    o->On(L"FileName", [project](const Args&, WORD) {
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

ComRef<IDispatch> ExposeProjects(const Env& env, std::shared_ptr<vbide::VBE> vbe) {
    auto* o = new Exposed(env, L"VBProjects");
    // The host's environment knows its active project only.
    o->On(L"Count",
          [vbe](const Args&, WORD) { return ComVariant::Long(vbe->ActiveVBProject() ? 1 : 0); });
    o->On(L"Item", [env, vbe](const Args& a, WORD) {
        const auto project = vbe->ActiveVBProject();
        if (!project) RaiseError(9);
        if (a.IsText(0) ? !SameName(a.Wide(0), env.Wide(project->Name())) : a.Long(0) != 1)
            RaiseError(9);
        return Exposed::Value(ExposeProject(env, project));
    });
    return Adopt(o);
}

} // namespace

ComRef<IDispatch> ExposeVBE(std::shared_ptr<vbide::VBE> vbe, UINT codePage,
                            std::shared_ptr<CallLog> log) {
    const Env env{std::move(log), codePage};
    auto* o = new Exposed(env, L"VBE");
    o->On(L"Version", [](const Args&, WORD) { return ComVariant::String(L"6.00"); });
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
