// The class registry: creation by ProgID, the server's start-up running once,
// and refusal of clashing or malformed registrations.
#include "shell/runtime/ComRegistry.h"

#include "testing/ErrorOf.h"

#include <gtest/gtest.h>

namespace tnwk::com {
namespace {

using testing::ErrorOf;

// Thing names itself so that a test can tell which class was created. Other is a second Object
// type for the wrong-interface case.
struct Thing : Object {
    Text TypeName() const override { return "Thing"; }
};
struct Other : Object {};

// Builds a server with two classes. demo.Thing's factory logs "create" when an order list is
// given. demo.Nothing's factory returns null. Startup counts into startups and logs "startup".
Server MakeServer(int& startups, std::vector<Text>* order = nullptr) {
    Server s;
    s.FileName = "demo.dll";
    s.LibId = "{10000000-0000-4000-8000-000000000001}";
    // startups is captured by reference, so the caller's int must outlive every use of the
    // registered server.
    s.Startup = [&startups, order] {
        ++startups;
        if (order) order->push_back("startup");
    };
    s.Classes.push_back({"demo.Thing", "{20000000-0000-4000-8000-000000000001}", "", "", "",
                         [order]() -> std::shared_ptr<Object> {
                             if (order) order->push_back("create");
                             return std::make_shared<Thing>();
                         }});
    s.Classes.push_back({"demo.Nothing", "{30000000-0000-4000-8000-000000000001}", "", "", "",
                         []() -> std::shared_ptr<Object> { return nullptr; }});
    return s;
}

TEST(ComRegistry, StartupRunsOnceBeforeTheFirstObject) {
    Registry r;
    int startups = 0;
    std::vector<Text> order;
    r.Register(MakeServer(startups, &order));
    EXPECT_FALSE(r.Started("demo.dll"));
    EXPECT_EQ(startups, 0); // registering starts nothing

    // Two creations under different letter cases test both case-insensitive lookup and that
    // startup does not run again.
    auto a = r.CreateObject("demo.Thing");
    auto b = r.CreateObject("DEMO.thing"); // ProgIDs ignore letter case
    EXPECT_EQ(startups, 1);
    // Started also ignores letter case in the file name.
    EXPECT_TRUE(r.Started("DEMO.DLL"));
    EXPECT_EQ(order, (std::vector<Text>{"startup", "create", "create"}));
    EXPECT_NE(a, b); // a new object per creation
    EXPECT_EQ(a->TypeName(), "Thing");
}

TEST(ComRegistry, CreationFailures) {
    Registry r;
    int startups = 0;
    r.Register(MakeServer(startups));
    struct Case {
        const char* What;
        std::function<void()> Call;
        long Error;
    };
    // ErrorOf gives the error number a call raises: 429 when no object can be created, 13 when the
    // object is not of the type asked for.
    const Case cases[] = {
        {"unknown ProgID", [&] { r.CreateObject("demo.Missing"); }, 429},
        {"factory makes nothing", [&] { r.CreateObject("demo.Nothing"); }, 429},
        {"wrong interface", [&] { r.Create<Other>("demo.Thing"); }, 13},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.Call), c.Error) << c.What;
    // The same class is created when asked for the type its factory makes.
    EXPECT_NE(r.Create<Thing>("demo.Thing"), nullptr);
}

TEST(ComRegistry, RegistrationRefusesClashesAndBadGuids) {
    struct Case {
        const char* What;
        std::function<void(Server&)> Change;
    };
    const Case cases[] = {
        {"same ProgID in other case", [](Server& s) { s.Classes[0].ProgId = "Demo.THING"; }},
        {"same CLSID",
         [](Server& s) { s.Classes[0].Clsid = "{20000000-0000-4000-8000-000000000001}"; }},
        {"type library GUID reused as a CLSID",
         [](Server& s) { s.Classes[0].Clsid = "{10000000-0000-4000-8000-000000000001}"; }},
        {"malformed CLSID", [](Server& s) { s.Classes[0].Clsid = "{2000-0000}"; }},
        {"class without factory", [](Server& s) { s.Classes[0].Create = nullptr; }},
    };
    // Each case gets a fresh registry holding the first server. A second server with its own file,
    // LibId, ProgID and CLSID then has one field changed to clash or be malformed.
    for (const Case& c : cases) {
        Registry r;
        int n = 0;
        r.Register(MakeServer(n));
        Server second = MakeServer(n);
        second.FileName = "second.dll";
        second.LibId = "{40000000-0000-4000-8000-000000000001}";
        // Only the Thing class is kept, so the case's change is the only conflict.
        second.Classes = {second.Classes[0]};
        second.Classes[0].ProgId = "second.Thing";
        second.Classes[0].Clsid = "{50000000-0000-4000-8000-000000000001}";
        c.Change(second);
        // Every refusal raises error 5 and leaves only the first server registered.
        EXPECT_EQ(ErrorOf([&] { r.Register(second); }), 5) << c.What;
        EXPECT_EQ(r.Servers().size(), 1u) << c.What; // nothing of a refused server is kept
    }
}

TEST(ComRegistry, GuidText) {
    struct Case {
        const char* Text_;
        bool Ok;
    };
    // Braced 8-4-4-4-12 hex is accepted in either letter case. A missing brace pair, a short last
    // group, a non-hex digit, a missing hyphen and empty text are all rejected.
    const Case cases[] = {
        {"{EF404E00-EDA6-101A-8DAF-00DD010F7EBB}", true},
        {"{ef404e00-eda6-101a-8daf-00dd010f7ebb}", true},
        {"EF404E00-EDA6-101A-8DAF-00DD010F7EBB", false},
        {"{EF404E00-EDA6-101A-8DAF-00DD010F7EB}", false},
        {"{EF404E0G-EDA6-101A-8DAF-00DD010F7EBB}", false},
        {"{EF404E00EEDA6-101A-8DAF-00DD010F7EBB}", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsGuidText(c.Text_), c.Ok) << c.Text_;
}

} // namespace
} // namespace tnwk::com
