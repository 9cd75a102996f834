/*
 * Makes late-bound calls out through IDispatch and serves a small IDispatch in. ComVariant owns
 * one VARIANT and converts it to numbers, text or objects. Dispatcher looks up a member's DISPID
 * once per name and caches it. It packs arguments last-first into DISPPARAMS and turns any failure
 * into a DispatchError, taking the text from EXCEPINFO when there is one. DispatchObject answers
 * members added by AddMember, with dispatch ids taken from their order. CallsMade counts calls
 * made into the other object, and Alive counts DispatchObjects.
 */
#include "vb6/Dispatch.h"

#include <cwchar>

namespace tnwk::vb6 {

std::atomic<long> Dispatcher::CallsMade{0};
std::atomic<long> DispatchObject::Alive{0};

namespace {

std::string Narrow(const std::wstring& wide) {
    // Error texts are built in UTF-8, which DispatchObject::Invoke reads back with CP_UTF8.
    return CodePageFromWide(wide, CP_UTF8);
}

[[noreturn]] void Fail(HRESULT hr, const std::string& what) {
    throw DispatchError(hr, what);
}

// The arguments as DISPPARAMS holds them, last first; shallow copies that
// `args` keeps alive for the call.
std::vector<VARIANT> LastFirst(std::initializer_list<ComVariant> args) {
    // Example: arguments (a, b, c) give [c, b, a]. The VARIANTs are bitwise copies with no AddRef
    // or string copy.
    std::vector<VARIANT> out(args.size());
    size_t i = args.size();
    for (const ComVariant& a : args)
        out[--i] = a.Raw();
    return out;
}

} // namespace

std::wstring WideFromCodePage(const std::string& bytes, UINT codePage) {
    // A length of zero is an error to the conversion call, so empty text returns at once; the same
    // holds in CodePageFromWide.
    if (bytes.empty()) return {};
    // Two passes: the first measures the output, the second fills a string of exactly that size.
    const int n = ::MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()),
                                        nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(),
                          n);
    return wide;
}

std::string CodePageFromWide(const std::wstring& wide, UINT codePage) {
    if (wide.empty()) return {};
    const int n = ::WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()),
                                        nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(), n,
                          nullptr, nullptr);
    return bytes;
}

ComVariant::ComVariant(const ComVariant& o) {
    ::VariantInit(&v_);
    ::VariantCopy(&v_, const_cast<VARIANT*>(&o.v_));
}

ComVariant::ComVariant(ComVariant&& o) noexcept {
    // The source is left VT_EMPTY so its destructor frees nothing that was moved.
    v_ = o.v_;
    ::VariantInit(&o.v_);
}

ComVariant& ComVariant::operator=(ComVariant o) noexcept {
    // The argument is a copy, so swapping in it and letting it go frees the old value.
    std::swap(v_, o.v_);
    return *this;
}

ComVariant ComVariant::Long(long value) {
    ComVariant v;
    v.v_.vt = VT_I4;
    v.v_.lVal = value;
    return v;
}

ComVariant ComVariant::Bool(bool value) {
    ComVariant v;
    v.v_.vt = VT_BOOL;
    v.v_.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

ComVariant ComVariant::Object(IDispatch* object) {
    ComVariant v;
    v.v_.vt = VT_DISPATCH;
    v.v_.pdispVal = object;
    // The variant owns one reference, freed when it is cleared.
    if (object) object->AddRef();
    return v;
}

ComVariant ComVariant::String(const std::wstring& text) {
    ComVariant v;
    v.v_.vt = VT_BSTR;
    // The length is passed so that text containing null characters is kept whole.
    v.v_.bstrVal = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return v;
}

long ComVariant::AsLong() const {
    VARIANT to;
    ::VariantInit(&to);
    const HRESULT hr = ::VariantChangeType(&to, const_cast<VARIANT*>(&v_), 0, VT_I4);
    if (FAILED(hr)) Fail(hr, "the value is not a number");
    return to.lVal;
}

bool ComVariant::AsBool() const {
    VARIANT to;
    ::VariantInit(&to);
    const HRESULT hr = ::VariantChangeType(&to, const_cast<VARIANT*>(&v_), 0, VT_BOOL);
    if (FAILED(hr)) Fail(hr, "the value is not a Boolean");
    return to.boolVal != VARIANT_FALSE;
}

std::wstring ComVariant::AsWide() const {
    // A BSTR is read directly; any other type is converted into a temporary ComVariant that frees
    // the converted string.
    if (v_.vt == VT_BSTR) return std::wstring(v_.bstrVal, ::SysStringLen(v_.bstrVal));
    ComVariant to;
    const HRESULT hr = ::VariantChangeType(&to.v_, const_cast<VARIANT*>(&v_), 0, VT_BSTR);
    if (FAILED(hr)) Fail(hr, "the value has no text form");
    return std::wstring(to.v_.bstrVal, ::SysStringLen(to.v_.bstrVal));
}

ComRef<IDispatch> ComVariant::AsObject() const {
    const VARIANT* v = &v_;
    // A variant passed by reference is unwrapped one level.
    if (v->vt == (VT_VARIANT | VT_BYREF)) v = v->pvarVal;
    // Empty, or a null object, yields an empty reference (Nothing) rather than an error.
    if (v->vt == VT_EMPTY || (v->vt == VT_DISPATCH && !v->pdispVal)) return {};
    if (v->vt == VT_DISPATCH) return ComRef<IDispatch>::Share(v->pdispVal);
    if (v->vt == (VT_DISPATCH | VT_BYREF)) return ComRef<IDispatch>::Share(*v->ppdispVal);
    // An IUnknown is accepted when it answers IDispatch.
    if (v->vt == VT_UNKNOWN && v->punkVal) {
        ComRef<IDispatch> d;
        if (SUCCEEDED(
                v->punkVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(d.Receive()))))
            return d;
    }
    Fail(DISP_E_TYPEMISMATCH, "the value is not an object");
}

DISPID Dispatcher::IdOf(const wchar_t* name) {
    // A linear search of the names seen so far, so each name costs one GetIDsOfNames per
    // Dispatcher.
    for (const auto& [n, id] : ids_)
        if (n == name) return id;
    if (!object_) Fail(E_POINTER, "Object variable not set calling " + Narrow(name));
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    ++CallsMade;
    const HRESULT hr = object_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) Fail(hr, "the object has no member " + Narrow(name));
    ids_.emplace_back(name, id);
    return id;
}

ComVariant Dispatcher::Invoke(const wchar_t* name, WORD flags, VARIANT* args, UINT count,
                              bool put) {
    const DISPID id = IdOf(name);
    DISPID named = DISPID_PROPERTYPUT;
    // A property put must name its one argument DISPID_PROPERTYPUT.
    DISPPARAMS params{args, put ? &named : nullptr, count, put ? 1u : 0u};
    ComVariant result;
    EXCEPINFO error{};
    UINT argError = 0;
    ++CallsMade;
    const HRESULT hr = object_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                                       put ? nullptr : &result.Raw(), &error, &argError);
    if (FAILED(hr)) {
        std::string what = Narrow(name) + " failed";
        if (hr == DISP_E_EXCEPTION) {
            // Fields may be filled lazily, so the deferred fill-in runs before they are read.
            if (error.pfnDeferredFillIn) error.pfnDeferredFillIn(&error);
            if (error.bstrDescription)
                what += ": " + Narrow(std::wstring(error.bstrDescription,
                                                   ::SysStringLen(error.bstrDescription)));
            const HRESULT code =
                error.scode ? error.scode : MAKE_HRESULT(1, FACILITY_CONTROL, error.wCode);
            ::SysFreeString(error.bstrSource);
            ::SysFreeString(error.bstrDescription);
            ::SysFreeString(error.bstrHelpFile);
            Fail(code, what);
        }
        Fail(hr, what);
    }
    return result;
}

ComVariant Dispatcher::Call(const wchar_t* name, std::initializer_list<ComVariant> args) {
    std::vector<VARIANT> last = LastFirst(args);
    // Both flags are passed so that a member the object exposes as a property with arguments can
    // also be reached by Call.
    return Invoke(name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, last.data(),
                  static_cast<UINT>(last.size()), false);
}

ComVariant Dispatcher::Get(const wchar_t* name, std::initializer_list<ComVariant> args) {
    std::vector<VARIANT> last = LastFirst(args);
    return Invoke(name, DISPATCH_PROPERTYGET, last.data(), static_cast<UINT>(last.size()), false);
}

void Dispatcher::Put(const wchar_t* name, const ComVariant& value) {
    // The value is borrowed bitwise; the caller's ComVariant keeps ownership.
    VARIANT arg = value.Raw();
    Invoke(name, DISPATCH_PROPERTYPUT, &arg, 1, true);
}

ComVariant Dispatcher::CallByRef(const wchar_t* name, std::vector<ComVariant*> args) {
    std::vector<VARIANT> reversed(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        // Each argument is passed as a reference to the caller's own VARIANT, so the callee can
        // write back into it; argument i goes to position size - 1 - i.
        VARIANT& v = reversed[args.size() - 1 - i];
        ::VariantInit(&v);
        // A null pointer leaves VT_EMPTY in that place.
        if (!args[i]) continue;
        v.vt = VT_VARIANT | VT_BYREF;
        v.pvarVal = &args[i]->Raw();
    }
    return Invoke(name, DISPATCH_METHOD, reversed.data(), static_cast<UINT>(reversed.size()),
                  false);
}

DispatchObject::DispatchObject() {
    ++Alive;
}
DispatchObject::~DispatchObject() {
    --Alive;
}

void DispatchObject::AddMember(const std::wstring& name, Member member) {
    // Order of addition fixes dispatch ids: the first member is 1.
    members_.emplace_back(name, std::move(member));
}

HRESULT DispatchObject::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    if (::IsEqualIID(iid, IID_IUnknown) || ::IsEqualIID(iid, IID_IDispatch)) {
        *out = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG DispatchObject::AddRef() {
    return ++refs_;
}

ULONG DispatchObject::Release() {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT DispatchObject::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT DispatchObject::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info) *info = nullptr;
    return E_NOTIMPL;
}

HRESULT IdsOfNames(LPOLESTR* names, UINT count, DISPID* ids, std::size_t memberCount,
                   const std::function<const wchar_t*(std::size_t)>& nameAt) {
    // The count alone cannot be checked; names and ids must hold count entries.
    if (!names || !ids) return E_POINTER;
    HRESULT hr = S_OK;
    for (UINT i = 0; i < count; ++i) {
        ids[i] = DISPID_UNKNOWN;
        // Only the first name is a member; the others are argument names, none of which is known.
        if (i == 0)
            for (std::size_t m = 0; m < memberCount; ++m)
                if (::_wcsicmp(names[0], nameAt(m)) == 0) ids[0] = static_cast<DISPID>(m + 1);
        if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

HRESULT DispatchObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    return IdsOfNames(names, count, ids, members_.size(),
                      [&](std::size_t m) { return members_[m].first.c_str(); });
}

HRESULT DispatchObject::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                               VARIANT* result, EXCEPINFO* error, UINT*) {
    // Ids outside 1 to the member count are refused before any argument is read.
    if (id < 1 || static_cast<size_t>(id) > members_.size()) return DISP_E_MEMBERNOTFOUND;
    std::vector<VARIANT*> args;
    // Positional arguments are put back into written order, skipping the named ones at the front:
    // with cArgs 3 and cNamedArgs 1, rgvarg[2] then rgvarg[1].
    if (params)
        for (UINT i = params->cArgs; i-- > params->cNamedArgs;)
            args.push_back(&params->rgvarg[i]);
    if (params && params->cNamedArgs > 0 &&
        (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)))
        args.push_back(&params->rgvarg[0]); // the value put comes last
    try {
        // The member gets the arguments and the flags, so it can tell a get from a put.
        ComVariant value = members_[static_cast<size_t>(id - 1)].second(args, flags);
        if (result) {
            *result = value.Raw();
            ::VariantInit(&value.Raw()); // ownership moved to the caller
        }
        return S_OK;
    } catch (const DispatchError& e) {
        if (error) {
            *error = EXCEPINFO{};
            error->scode = e.Code;
            error->bstrSource = ::SysAllocString(L"tnwk");
            const std::wstring what = WideFromCodePage(e.what(), CP_UTF8);
            error->bstrDescription =
                ::SysAllocStringLen(what.data(), static_cast<UINT>(what.size()));
        }
        return DISP_E_EXCEPTION;
    } catch (...) {
        // No exception other than DispatchError crosses back to the caller.
        return E_UNEXPECTED;
    }
}

} // namespace tnwk::vb6
