/*
 * Tests Dispatcher against a fake code module built from DispatchObject members, covering calls by
 * name, property get and put, by-reference out parameters, the count of name lookups and Invokes,
 * and how failures arrive as DispatchError. The final check on DispatchObject::Alive shows the
 * module is released once the Dispatcher goes out of scope. A second test converts text both ways
 * between code pages and wide strings.
 */
#include "vb6/Dispatch.h"

#include <gtest/gtest.h>

using namespace tnwk::vb6;

namespace {

// A code module as the environment would answer for it: Lines(start, count),
// a Name to read and write, GetSelection's four out parameters, and a member
// that fails as the environment's do.
ComRef<IDispatch> MakeModule(std::wstring& name) {
    // Handed over through Adopt rather than given an extra reference, so releasing the
    // Dispatcher's reference alone must bring Alive back to zero.
    auto* object = new DispatchObject;
    object->AddMember(L"Lines", [](std::vector<VARIANT*>& args, WORD) {
        EXPECT_EQ(args.size(), 2u);
        // VariantCopyInd dereferences by-reference arguments, so the member reads the values
        // however the caller passed them.
        ComVariant start, count;
        ::VariantCopyInd(&start.Raw(), args[0]);
        ::VariantCopyInd(&count.Raw(), args[1]);
        return ComVariant::String(L"from " + std::to_wstring(start.AsLong()) + L", " +
                                  std::to_wstring(count.AsLong()) + L" lines");
    });
    object->AddMember(L"Name", [&name](std::vector<VARIANT*>& args, WORD flags) {
        if (flags & DISPATCH_PROPERTYPUT) {
            // Arguments arrive in written order, so the value being assigned is the last one.
            ComVariant v;
            ::VariantCopyInd(&v.Raw(), args.back());
            name = v.AsWide();
            return ComVariant();
        }
        return ComVariant::String(name);
    });
    object->AddMember(L"GetSelection", [](std::vector<VARIANT*>& args, WORD) {
        // Each out parameter is a variant by reference; its old content is cleared before
        // overwriting, and values count up from 10, so a gets 10 and d gets 13.
        long value = 10;
        for (VARIANT* a : args) {
            EXPECT_EQ(a->vt, VT_VARIANT | VT_BYREF);
            ::VariantClear(a->pvarVal);
            a->pvarVal->vt = VT_I4;
            a->pvarVal->lVal = value++;
        }
        return ComVariant();
    });
    // Throws as the environment's members do; the caller's error must keep this code and gain the
    // member's name as a prefix.
    object->AddMember(L"ProcStartLine", [](std::vector<VARIANT*>&, WORD) -> ComVariant {
        throw DispatchError(0x800A0023, "Sub or Function not defined");
    });
    return ComRef<IDispatch>::Adopt(object);
}

TEST(DispatchTest, CallsMembersByNameAsTheEnvironmentAnswersThem) {
    std::wstring name = L"modMain";
    {
        Dispatcher module(MakeModule(name));
        const long before = Dispatcher::CallsMade;
        // Arguments arrive in the order VB writes them.
        EXPECT_EQ(module.Call(L"Lines", {ComVariant::Long(3), ComVariant::Long(7)}).AsWide(),
                  L"from 3, 7 lines");
        EXPECT_EQ(module.Get(L"name").AsWide(), L"modMain"); // any letter case
        module.Put(L"Name", ComVariant::String(L"modRenamed"));
        EXPECT_EQ(name, L"modRenamed");
        ComVariant a, b, c, d;
        module.CallByRef(L"GetSelection", {&a, &b, &c, &d});
        EXPECT_EQ(a.AsLong(), 10);
        EXPECT_EQ(d.AsLong(), 13);
        // One lookup per name, then one Invoke per call.
        module.Call(L"Lines", {ComVariant::Long(1), ComVariant::Long(1)});
        // Four lookups (Lines, name, Name, GetSelection, with the second Lines reusing the first)
        // plus five Invokes.
        EXPECT_EQ(Dispatcher::CallsMade - before, 4 + 5);

        struct Failing {
            const wchar_t* member;
            HRESULT code;
            const char* message;
        };
        // A member that throws and a name the object lacks must both surface as DispatchError with
        // their own codes.
        for (const Failing& f : {Failing{L"ProcStartLine", static_cast<HRESULT>(0x800A0023),
                                         "ProcStartLine failed: Sub or Function not defined"},
                                 Failing{L"NoSuchMember", DISP_E_UNKNOWNNAME,
                                         "the object has no member NoSuchMember"}}) {
            try {
                module.Call(f.member, {ComVariant::String(L"Main"), ComVariant::Long(0)});
                ADD_FAILURE() << "no error";
            } catch (const DispatchError& e) {
                EXPECT_EQ(e.Code, f.code);
                EXPECT_STREQ(e.what(), f.message);
            }
        }
    }
    EXPECT_EQ(DispatchObject::Alive, 0);
}

TEST(DispatchTest, TextCrossesInTheProjectsCodePage) {
    struct Case {
        UINT codePage;
        std::string bytes;
        std::wstring wide;
    };
    // The last case holds an embedded zero, so conversion must go by length rather than stop at
    // the first null.
    const Case cases[] = {
        {1252, "R\xE9serve \x80", L"R\u00E9serve \u20AC"},
        {932, "\x83\x65\x83\x58\x83\x67", L"\u30C6\u30B9\u30C8"},
        {1251, "\xCF\xF0\xE8\xE2\xE5\xF2", L"\u041F\u0440\u0438\u0432\u0435\u0442"},
        {1252, std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WideFromCodePage(c.bytes, c.codePage), c.wide) << c.codePage;
        EXPECT_EQ(CodePageFromWide(c.wide, c.codePage), c.bytes) << c.codePage;
    }
}

} // namespace
