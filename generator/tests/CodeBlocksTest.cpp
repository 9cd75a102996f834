// The pieces of generated text that do not need a module: the marker lines,
// the lists of names, the handler text's shape by options.
#include "generator/CodeBlocks.h"

#include <gtest/gtest.h>

namespace tnwk {
namespace {

// Builds a Collection holding one Variant per name, in the order given; the tests depend on that
// order because the generated lists keep it.
Collection List(std::initializer_list<const char*> names) {
    Collection c;
    for (const char* n : names)
        c.Add(Variant(n));
    return c;
}

// MarkerLine gives the whole comment line, from the leading quote through the warning text, while
// MarkerSearchKey gives only the bracketed token with no quote or warning around it.
TEST(CodeBlocks, MarkersAndSeparator) {
    EXPECT_EQ(MarkerLine(Marker::BeginOnError),
              "'<<BEGIN_ONERROR_INS_LOC>> (WARNING: Don't delete or edit from this ...)");
    EXPECT_EQ(MarkerLine(Marker::EndErrorHandler),
              "'<<END_ERRORHANDLER_INS_LOC>> (... to this line!)");
    EXPECT_EQ(MarkerSearchKey(Marker::BeginErrorHandler), "<<BEGIN_ERRORHANDLER_INS_LOC>>");
    // The separator line is 81 characters long and starts with a quote followed by a dash.
    EXPECT_EQ(SeparatorLine().size(), 81u);
    EXPECT_EQ(SeparatorLine().substr(0, 2), "'-");
    EXPECT_EQ(kCommentOutPrefix.size(), 22u);
}

// NamesList puts each name in double quotes and joins them with " , ". ValuesList joins the bare
// names the same way. One name gives no separator, and type suffixes such as % and $ are kept as
// they are.
TEST(CodeBlocks, NamesAndValuesLists) {
    struct Case {
        Collection Names;
        const char* NamesList;
        const char* ValuesList;
    };
    const std::vector<Case> cases = {
        {List({"a"}), "\"a\"", "a"},
        {List({"a", "b"}), "\"a\" , \"b\"", "a , b"},
        {List({"n%", "s$", "values"}), "\"n%\" , \"s$\" , \"values\"", "n% , s$ , values"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NamesList(c.Names), c.NamesList);
        EXPECT_EQ(ValuesList(c.Names), c.ValuesList);
    }
}

// A null collection and an empty one give the same handler: 10 lines. Each non-empty list adds two
// lines, so the arguments alone give 12 lines and both lists give 14.
TEST(CodeBlocks, HandlerTextShapeByOptions) {
    const Collection args = List({"a", "b"});
    const Collection vars = List({"result"});
    const Collection none;
    struct Case {
        const Collection* Args;
        const Collection* Vars;
        std::size_t Lines;
    };
    const std::vector<Case> cases = {
        {nullptr, nullptr, 10}, {&none, &none, 10}, {&args, nullptr, 12},
        {nullptr, &vars, 12},   {&args, &vars, 14},
    };
    for (const Case& c : cases) {
        HandlerTextInput in{"Class1", "Property Let Value", "Exit Property", c.Args, c.Vars,
                            "    "};
        const std::vector<Text> h = ErrorHandlerTextLines(in);
        EXPECT_EQ(h.size(), c.Lines);
        EXPECT_EQ(h.back(), "    End With");
        // The exit comes first: the call stack's entry leaves with the
        // procedure's locals, so nothing is popped before it.
        EXPECT_EQ(h[0], "    Exit Property");
    }
    // With both lists, the argument dump sits one level deeper than the variable dump. These tests
    // pin the exact text and indices, so any change to the handler layout must update them.
    HandlerTextInput in{"Class1", "Property Let Value", "Exit Property", &args, &vars, "    "};
    const std::vector<Text> h = ErrorHandlerTextLines(in);
    EXPECT_EQ(h[3], "        call .AddArgumentsNames (\"a\" , \"b\")");
    EXPECT_EQ(h[5], "    call .AddVariablesNames (\"result\")");
    EXPECT_EQ(h[7], "        Select Case .DysplayMessage (\"Class1\", \"Property Let Value\")");

    // With the call stack, the entry block has 7 lines, including the guard's Dim and its Set. The
    // call name is the module, then "!", then the procedure in brackets. Without the call stack,
    // those two lines go and 5 lines remain.
    const std::vector<Text> entry = EntryBlockLines("Class1", "Property Let Value", true, "    ");
    ASSERT_EQ(entry.size(), 7u);
    EXPECT_EQ(entry[3], "    Dim ErrMnCallEx As clsErrMnCall");
    EXPECT_EQ(entry[4],
              "    Set ErrMnCallEx = frmErrMn.EnterCall(\"Class1![Property Let Value]\")");
    EXPECT_EQ(EntryBlockLines("Class1", "Sub X", false, "    ").size(), 5u);
}

} // namespace
} // namespace tnwk
