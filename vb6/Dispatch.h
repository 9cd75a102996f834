// Late binding, both ways: calling an object of the environment by its
// documented member names (IDispatch::GetIDsOfNames, then Invoke), and
// answering such calls with a table of members (the test environment's
// objects, the add-in's own event sinks). Texts cross as BSTRs, converted
// with the project's code page, since the engine's Text holds the project's
// bytes.
#pragma once

#include "vb6/ComInterfaces.h"

#include <atomic>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tnwk::vb6 {

// A counted reference to a COM object: AddRef on copy, Release at the end.
template <class T> class ComRef {
public:
    ComRef() = default;
    // Takes over a reference the caller owns (as an out parameter gives one).
    static ComRef Adopt(T* p) {
        ComRef r;
        r.p_ = p;
        return r;
    }
    // Shares an object: a reference of its own.
    static ComRef Share(T* p) {
        if (p) p->AddRef();
        return Adopt(p);
    }
    ComRef(const ComRef& o) : p_(o.p_) {
        if (p_) p_->AddRef();
    }
    ComRef(ComRef&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ComRef& operator=(ComRef o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    ~ComRef() {
        if (p_) p_->Release();
    }
    T* Get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // For an out parameter: releases what was held first.
    T** Receive() {
        *this = ComRef();
        return &p_;
    }

private:
    T* p_ = nullptr;
};

// A VARIANT that clears itself.
class ComVariant {
public:
    ComVariant() { ::VariantInit(&v_); }
    ComVariant(const ComVariant& o);
    ComVariant(ComVariant&& o) noexcept;
    ComVariant& operator=(ComVariant o) noexcept;
    ~ComVariant() { ::VariantClear(&v_); }

    static ComVariant Long(long value);
    static ComVariant Bool(bool value);
    static ComVariant Object(IDispatch* object); // shares it
    static ComVariant String(const std::wstring& text);

    VARIANT& Raw() { return v_; }
    const VARIANT& Raw() const { return v_; }
    VARTYPE Type() const { return v_.vt; }
    // The value as a long or a Boolean (converted as VB converts); a
    // DispatchError when it has no such form.
    long AsLong() const;
    bool AsBool() const;
    std::wstring AsWide() const;
    // An object, or none for Nothing.
    ComRef<IDispatch> AsObject() const;

private:
    VARIANT v_;
};

// A failed call, with the member's name and the object's own description
// when it gave one (EXCEPINFO).
class DispatchError : public std::runtime_error {
public:
    DispatchError(HRESULT hr, const std::string& what) : std::runtime_error(what), Code(hr) {}
    HRESULT Code;
};

// The engine's bytes in `codePage` and a BSTR's UTF-16, both ways; bytes
// without a character in the code page become '?' as Windows' own
// conversion makes them.
std::wstring WideFromCodePage(const std::string& bytes, UINT codePage);
std::string CodePageFromWide(const std::wstring& wide, UINT codePage);

// Calls members of one object by name. The identifiers the object gives for
// names are kept, so a member called once per module costs one lookup per
// object.
class Dispatcher {
public:
    explicit Dispatcher(ComRef<IDispatch> object) : object_(std::move(object)) {}
    const ComRef<IDispatch>& Object() const { return object_; }

    // A method or a property with arguments (in the order VB writes them).
    ComVariant Call(const wchar_t* name, std::initializer_list<ComVariant> args = {});
    ComVariant Get(const wchar_t* name, std::initializer_list<ComVariant> args = {});
    void Put(const wchar_t* name, const ComVariant& value);
    // A method whose arguments include out parameters: each pointer, when not
    // null, is passed by reference and receives the value the object left there.
    ComVariant CallByRef(const wchar_t* name, std::vector<ComVariant*> args);
    // How many calls reached the object (Invoke and GetIDsOfNames), for the
    // measurements of the add-in's cost per module.
    static std::atomic<long> CallsMade;

private:
    DISPID IdOf(const wchar_t* name);
    ComVariant Invoke(const wchar_t* name, WORD flags, VARIANT* args, UINT count, bool put);

    ComRef<IDispatch> object_;
    std::vector<std::pair<std::wstring, DISPID>> ids_;
};

// An object that answers late-bound calls from a table of members: a member
// receives its arguments in VB's order (by reference where the caller passed
// them so) and returns its value. Errors it throws as DispatchError reach the
// caller as that HRESULT with the message as its EXCEPINFO description.
// IDispatch::GetIDsOfNames for an object of `memberCount` members named
// nameAt(0), nameAt(1) ...: a member's identifier is its place from 1, its
// name matched without regard to letter case, as VB matches; named
// arguments are not known.
HRESULT IdsOfNames(LPOLESTR* names, UINT count, DISPID* ids, std::size_t memberCount,
                   const std::function<const wchar_t*(std::size_t)>& nameAt);

class DispatchObject : public IDispatch {
public:
    using Member = std::function<ComVariant(std::vector<VARIANT*>& args, WORD flags)>;

    DispatchObject();
    DispatchObject(const DispatchObject&) = delete;
    DispatchObject& operator=(const DispatchObject&) = delete;

    // Members are matched by name without regard to letter case, as VB does.
    void AddMember(const std::wstring& name, Member member);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* error, UINT* argError) override;

    // Objects of this kind alive in the process (a test's check that nothing
    // is left once the add-in let go).
    static std::atomic<long> Alive;

protected:
    virtual ~DispatchObject();

private:
    std::atomic<ULONG> refs_{1};
    std::vector<std::pair<std::wstring, Member>> members_;
};

} // namespace tnwk::vb6
