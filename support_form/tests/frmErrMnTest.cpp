/*
 * Tests the support form that turns the current run-time error into a report: what Err() holds,
 * the recorded call stack, and the argument and variable dumps. They drive a fresh form from the
 * fixture through its recording members and then DysplayMessage. DysplayMessage builds the report,
 * shows it through the scripted presenter, appends it to the log under App().Path, beeps, and
 * turns the pressed button into an answer. Other tests check the one-line format of DumpValue on
 * its own, the bounds and escapes on long or multi-line values, and how CallStackEntry scopes keep
 * the stack. The last tests cover a report raised while the dialog is still showing and log
 * folders that cannot be written.
 */
#include "testing/SupportFormFixture.h"

#include <algorithm>
#include <filesystem>

namespace tnwk {
namespace {

using testing::ReadFile;

// An object whose default value is the text "Text1", so a dump prints it as "n = Text1" instead of
// leaving the line out.
class Labelled : public Object {
public:
    bool HasDefaultValue() const override { return true; }
    Variant DefaultValue() const override { return Variant("Text1"); }
};

// Builds a one-dimension array whose bounds run from lower to lower + size - 1. For example,
// Array({"a", "b"}, 5) gets bounds 5..6, and an empty list gets 0..-1.
Variant Array(std::vector<Variant> elements, long lower = 0) {
    VariantArray a;
    a.Bounds = {{lower, lower + static_cast<long>(elements.size()) - 1}};
    a.Elements = std::move(elements);
    return Variant(std::move(a));
}

// The opening block every report shares: the project name comes from App().EXEName ("prog" in the
// fixture) and the date from the fixture's fixed clock.
const Text kHead = "\r\n"
                   "------------------------------------------------------------\r\n"
                   "\r\n"
                   "Runtime Error in Project:prog\r\n"
                   "\r\n"
                   "On 1/1/2024 1:05:09 PM\r\n"
                   "\r\n"
                   "Begin Details\r\n"
                   "\r\n"
                   "    Error Details:\r\n";
// The closing block; its 60-dash rule matches the one in kHead.
const Text kTail = "\r\n"
                   "End Details\r\n"
                   "------------------------------------------------------------\r\n";

class FrmErrMnTest : public testing::SupportFormFixture {
protected:
    // The description is left empty, yet the report shows the standard text for the number (11
    // gives "Division by zero"). An erl of 0 makes the report leave out its "Line of Procedure"
    // line.
    void SetError(long number, long erl = 0) { Err().Set(VBError(number, {}, "tnwk", 0, erl)); }
};

// Button 1 answers 4. The same text must reach OutputText, the single presenter show and the log
// file, with one beep.
TEST_F(FrmErrMnTest, ReportWithEverySection) {
    SetError(11, 120);
    Err().LastDllError = 87;
    form_.AddCall("modMain![Sub Main]");
    form_.AddCall("clsThing![Function Go]");
    form_.AddArgumentsNames({"n", "opt", "arr"});
    // A Missing value prints with a colon ("opt: Missing") and an array gets "()" after its name,
    // while other values use " = ".
    form_.AddArgumentsValues({5, Variant::Missing(), Array({1, 2, 3})});
    form_.AddVariablesNames({"s", "d"});
    // Null prints as nothing after "= ".
    form_.AddVariablesValues({"text", Variant::Null()});
    presenter_->Buttons = {1};

    EXPECT_EQ(form_.DysplayMessage("clsThing", "Function Go"), 4);

    const Text expected = kHead +
                          "        Number: 11\r\n"
                          "        Description: Division by zero\r\n"
                          "        Source: tnwk\r\n"
                          "        Line of Procedure: 120\r\n"
                          "        LastDllError: 87\r\n"
                          "\r\n"
                          "    Procedure [Function Go] in Module [clsThing]\r\n"
                          "\r\n"
                          "        Arguments:\r\n"
                          "            n = 5\r\n"
                          "            opt: Missing\r\n"
                          "            arr() = (1 , 2 , 3)\r\n"
                          "\r\n"
                          "        Variables:\r\n"
                          "            s = text\r\n"
                          "            d = \r\n"
                          "\r\n"
                          "        Call Stack:\r\n"
                          "            >modMain![Sub Main]\r\n"
                          "            >clsThing![Function Go]\r\n" +
                          kTail;
    EXPECT_EQ(form_.OutputText(), expected);
    ASSERT_EQ(presenter_->Shown.size(), 1u);
    EXPECT_EQ(presenter_->Shown[0], expected);
    EXPECT_EQ(ReadFile(LogPath()), expected);
    EXPECT_EQ(ui_->Beeps, 1);
}

// With no line number, no recorded names and an empty stack, the report has no "Line of
// Procedure", no dump sections and no Call Stack section.
TEST_F(FrmErrMnTest, ReportWithoutLineNumberDumpsOrCallStack) {
    SetError(5);
    // Values without names print nothing: the names decide.
    form_.AddArgumentsValues({1, 2});
    form_.DysplayMessage("modUtil", "Function FormatString");
    EXPECT_EQ(form_.OutputText(),
              kHead +
                  "        Number: 5\r\n"
                  "        Description: Invalid procedure call or argument\r\n"
                  "        Source: tnwk\r\n"
                  "        LastDllError: 0\r\n"
                  "\r\n"
                  "    Procedure [Function FormatString] in Module [modUtil]\r\n" +
                  kTail);
}

// More names than values raise run-time error 9 before anything is shown.
TEST_F(FrmErrMnTest, NamesBeyondTheValuesRaise) {
    form_.AddVariablesNames({"a", "b"});
    form_.AddVariablesValues({1});
    try {
        form_.DysplayMessage("m", "Sub S");
        ADD_FAILURE() << "no error";
    } catch (const VBError& e) {
        EXPECT_EQ(e.Number, 9);
    }
    EXPECT_TRUE(presenter_->Shown.empty());
}

// DumpValue appends at most one line, indented 12 spaces, to the vector it is given. The "before"
// entry checks that it appends rather than replaces.
TEST_F(FrmErrMnTest, DumpValue) {
    VariantArray twoDims;
    twoDims.Bounds = {{0, 1}, {0, 1}};
    twoDims.Elements = {1, 2, 3, 4};
    VariantArray claimsTooMuch;
    // Bounds far beyond the one stored element: the dump prints only the element that exists.
    claimsTooMuch.Bounds = {{0, 2147483647}};
    claimsTooMuch.Elements = {7};
    const auto plain = std::make_shared<Object>();
    // 150000 prints as 15, so the currency value is held in ten-thousandths.
    const Variant fifteen = Variant::Currency(150000);
    const struct {
        const char* Label;
        Variant Value;
        // A null Line means DumpValue must append nothing for that value.
        const char* Line; // nullptr: no line at all
    } cases[] = {
        {"number", 5, "n = 5"},
        {"missing", Variant::Missing(), "n: Missing"},
        {"text without quotes", "say \"x\"", "n = say \"x\""},
        {"empty text", "", "n = "},
        {"null", Variant::Null(), "n = "},
        {"empty", Variant(), "n = "},
        {"boolean", true, "n = True"},
        {"currency", fifteen, "n = 15"},
        {"date", testing::FixedNow(), "n = 1/1/2024 1:05:09 PM"},
        {"object with default value", Variant(std::make_shared<Labelled>()), "n = Text1"},
        {"object without default value", Variant(plain), nullptr},
        {"error value", Variant::Error(5), nullptr},
        {"array", Array({1, 2, 3}), "n() = (1 , 2 , 3)"},
        {"array with lower bound", Array({"a", "b"}, 5), "n() = (a , b)"},
        {"empty array", Array({}), "n() = ()"},
        {"leading empty elements", Array({"", "", "x"}), "n() = (x)"},
        {"null element keeps both separators", Array({1, Variant::Null(), 3}), "n() = (1 ,  , 3)"},
        {"element without text form", Array({1, Variant(plain), 3}), "n() = (1 , 3)"},
        {"first element without text form", Array({Variant::Missing(), 2}), "n() = (2)"},
        {"two dimensions", Variant(twoDims), "n() = ()"},
        {"never dimensioned", Variant(VariantArray{}), "n() = ()"},
        {"bounds beyond the elements", Variant(claimsTooMuch), "n() = (7)"},
    };
    // Each case starts from its own one-line vector, so the size tells whether a line was
    // appended.
    for (const auto& c : cases) {
        std::vector<Text> lines = {"before"};
        frmErrMn::DumpValue(lines, "n", &c.Value);
        if (c.Line) {
            ASSERT_EQ(lines.size(), 2u) << c.Label;
            EXPECT_EQ(lines[1], Text(12, ' ') + c.Line) << c.Label;
        } else {
            EXPECT_EQ(lines.size(), 1u) << c.Label;
        }
    }
    std::vector<Text> lines;
    // A null value pointer prints like a Missing value.
    frmErrMn::DumpValue(lines, "absent", nullptr);
    EXPECT_EQ(lines, std::vector<Text>{Text(12, ' ') + "absent: Missing"});
}

TEST_F(FrmErrMnTest, ArgumentWithoutTextFormIsLeftOutAndTheNextStays) {
    form_.AddArgumentsNames({"a", "obj", "b"});
    form_.AddArgumentsValues({1, Variant(std::make_shared<Object>()), 2});
    const auto lines = form_.BuildReport("m", "Sub S");
    const std::vector<Text> dumps(lines.begin() + 18, lines.begin() + 20);
    EXPECT_EQ(lines[17], "        Arguments:");
    EXPECT_EQ(dumps, (std::vector<Text>{"            a = 1", "            b = 2"}));
    EXPECT_EQ(lines[20], "");
}

// Removing from an empty stack does nothing. The Add members replace the previous list rather than
// extend it, so an empty list clears it. Items are counted from 1.
TEST_F(FrmErrMnTest, RecordingMembers) {
    form_.RemoveLastCall(); // an empty stack stays empty
    form_.AddCall("a");
    form_.AddCall("b");
    form_.AddCall("c");
    form_.RemoveLastCall();
    ASSERT_EQ(form_.CallStack().Count(), 2);
    EXPECT_EQ(form_.CallStack().Item(1).ToText(), "a");
    EXPECT_EQ(form_.CallStack().Item(2).ToText(), "b");

    form_.AddVariablesValues({1, 2, 3});
    form_.AddVariablesValues({"x"});
    ASSERT_EQ(form_.VariablesValues().Count(), 1);
    EXPECT_EQ(form_.VariablesValues().Item(1).ToText(), "x");

    form_.AddArgumentsNames({"p"});
    form_.AddArgumentsNames({});
    EXPECT_EQ(form_.ArgumentsNames().Count(), 0);

    // Objects are kept by reference, so the report shows their state at the error.
    const auto obj = std::make_shared<Labelled>();
    form_.AddArgumentsValues({Variant(obj)});
    EXPECT_EQ(form_.ArgumentsValues().Item(1).AsObject(), obj);
}

// A report empties the dumps; the call stack keeps the procedures that still
// run after Ignore or Retry, and each entry goes when its holder ends.
TEST_F(FrmErrMnTest, ReportEmptiesTheDumpsAndTheCallersStayOnTheStack) {
    // Joins the stack's entries with ";" so one comparison checks both order and count.
    const auto stack = [&] {
        Text s;
        for (const Variant& e : form_.CallStack())
            s += e.ToText() + ";";
        return s;
    };
    {
        // A CallStackEntry adds its name when built and removes it when its scope ends.
        CallStackEntry outer(form_, "outer");
        {
            CallStackEntry first(form_, "first");
            form_.AddArgumentsNames({"a"});
            form_.AddArgumentsValues({1});
            form_.AddVariablesNames({"v"});
            form_.AddVariablesValues({2});
            // Ignore answers without unwinding, so "first" stays on the stack until its scope
            // closes.
            presenter_->Buttons = {2}; // Ignore: the procedure goes on
            // Whatever the answer, a report clears all four dump lists.
            form_.DysplayMessage("m", "Sub First");
            for (const Collection* list : {&form_.ArgumentsNames(), &form_.ArgumentsValues(),
                                           &form_.VariablesNames(), &form_.VariablesValues()})
                EXPECT_EQ(list->Count(), 0);
            EXPECT_EQ(stack(), "outer;first;");
        }
        EXPECT_EQ(stack(), "outer;");
        // An entry added without a matching removal stays between "outer" and later entries.
        form_.AddCall("left behind"); // a removal that never came
        {
            CallStackEntry second(form_, "second");
            presenter_->Buttons = {1};
            form_.DysplayMessage("m", "Sub Second");
            const Text& text = form_.OutputText();
            EXPECT_EQ(text.find("Arguments:"), Text::npos);
            // The report lists every entry on the stack at the time, stray ones included, and no
            // Arguments section because the dumps were emptied.
            EXPECT_NE(text.find("            >outer\r\n            >left behind\r\n"
                                "            >second\r\n"),
                      Text::npos);
        }
        // Leaving "second" removes only its own entry; "left behind" stays until "outer" ends.
        EXPECT_EQ(stack(), "outer;left behind;");
    }
    // The outer entry takes what was left above it.
    EXPECT_EQ(stack(), "");
    // LeaveCall on an empty stack is a no-op.
    form_.LeaveCall(0); // on an empty stack: nothing
    EXPECT_EQ(stack(), "");
}

// Every dumped value is bounded (the first elements of an array, the first
// characters of a text, with the number left out) and escaped, so that it
// stays on its one line of the report.
TEST_F(FrmErrMnTest, DumpsAreBoundedAndEscaped) {
    // 120 elements: the dump shows the first 50 and then " ... (70 more)".
    std::vector<Variant> many;
    for (int i = 0; i < 120; ++i)
        many.push_back(i);
    Text first50;
    for (int i = 0; i < 50; ++i)
        first50 += (i ? " , " : "") + std::to_string(i);
    // 200000 elements: only 50 are read, and the rest count as "(199950 more)".
    VariantArray big; // a large Byte() buffer: read no further than shown
    big.Bounds = {{0, 199'999}};
    big.Elements.assign(200'000, Variant(7));
    const Text blanks(12, ' ');
    const struct {
        const char* Name;
        Variant Value;
        Text Line;
    } cases[] = {
        {"short", Variant("plain"), blanks + "short = plain"},
        {"long", Variant(Text(600, 'a')), blanks + "long = " + Text(500, 'a') + "... (100 more)"},
        {"lines", Variant("one\r\ntwo\tthree\\four\x01\x1f"),
         blanks + "lines = one\\r\\ntwo\\tthree\\\\four\\x01\\x1F"},
        {"fake", Variant("x\r\n            y = 2"), blanks + "fake = x\\r\\n            y = 2"},
        {"many", Array(many), blanks + "many() = (" + first50 + " ... (70 more))"},
        {"big", Variant(std::move(big)),
         blanks + "big() = (" +
             [] {
                 Text t;
                 for (int i = 0; i < 50; ++i)
                     t += i ? " , 7" : "7";
                 return t;
             }() +
             " ... (199950 more))"},
        {"element", Array({Variant("a\nb"), Variant(Text(501, 'z'))}),
         blanks + "element() = (a\\nb , " + Text(500, 'z') + "... (1 more))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<Text> lines;
        frmErrMn::DumpValue(lines, c.Name, &c.Value);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], c.Line);
    }
    // The error's own texts are escaped too: a description that ends in a
    // line break (as many components' do) stays on its line.
    Err().Set(VBError(440, "Operation failed.\r\nTry again.", "ADODB.Recordset"));
    const auto lines = form_.BuildReport("m", "Sub S");
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "        Description: Operation failed.\\r\\nTry again."),
              lines.end());
}

// Buttons 0, 1 and 2 answer 3, 4 and 5, and -1 (the closing box) answers 3. Button 3 copies
// OutputText to the clipboard and keeps the dialog for the next scripted button. After each case
// the form is hidden.
TEST_F(FrmErrMnTest, AnswersAndTheClosingBox) {
    const struct {
        std::deque<int> Buttons;
        std::int16_t Answer;
    } cases[] = {
        {{0}, 3},    {{1}, 4}, {{2}, 5}, {{-1}, 3}, // the closing box answers like Escape
        {{3, 2}, 5},                                // Copy keeps the dialog open
    };
    for (const auto& c : cases) {
        presenter_->Buttons = c.Buttons;
        EXPECT_EQ(form_.DysplayMessage("m", "Sub S"), c.Answer);
        EXPECT_EQ(form_.Answer(), c.Answer);
        EXPECT_FALSE(form_.Visible());
    }
    // The clipboard holds the text from the last case, the only one that pressed Copy.
    EXPECT_EQ(ui_->Clipboard, form_.OutputText());
}

// A report made while the dialog shows is sent as an update to the open dialog rather than as a
// new show. It still beeps and is logged after the first report, and it returns the form's stored
// answer at once: 0 on a fresh form.
TEST_F(FrmErrMnTest, ReportWhileTheDialogShowsReturnsTheStoredAnswerAtOnce) {
    std::int16_t nested = -1;
    presenter_->Buttons = {2};
    presenter_->WhileShown = [&] {
        EXPECT_TRUE(form_.Visible());
        CallStackEntry timer(form_, "event![Sub Timer]");
        nested = form_.DysplayMessage("frmMain", "Sub Timer");
    };
    EXPECT_EQ(form_.DysplayMessage("m", "Sub S"), 5);
    EXPECT_EQ(nested, 0); // nothing answered yet
    EXPECT_EQ(presenter_->Shown.size(), 1u);
    ASSERT_EQ(presenter_->Updates.size(), 1u);
    EXPECT_NE(presenter_->Updates[0].find("Sub Timer"), Text::npos);
    // Both the timer entry and the outer report leave the stack empty.
    EXPECT_EQ(form_.CallStack().Count(), 0);
    EXPECT_EQ(ui_->Beeps, 2);
    EXPECT_EQ(ReadFile(LogPath()), presenter_->Shown[0] + presenter_->Updates[0]);

    // On the second run the nested report returns 5, the answer kept from the first run.
    presenter_->WhileShown = [&] { nested = form_.DysplayMessage("frmMain", "Sub Timer"); };
    presenter_->Buttons = {0};
    form_.DysplayMessage("m", "Sub S");
    EXPECT_EQ(nested, 5); // the answer of the previous report
}

// Each report is appended to the log; its first 64 characters are CR LF, 60 dashes and CR LF.
TEST_F(FrmErrMnTest, LogIsAppendedReportAfterReport) {
    SetError(5);
    form_.DysplayMessage("m", "Sub One");
    const Text first = form_.OutputText();
    EXPECT_EQ(ReadFile(LogPath()), first);
    SetError(6);
    form_.DysplayMessage("m", "Sub Two");
    EXPECT_EQ(ReadFile(LogPath()), first + form_.OutputText());
    EXPECT_EQ(first.substr(0, 64), "\r\n" + Text(60, '-') + "\r\n");
}

// One folder does not exist and the other is a file. In both cases the log is skipped: the folder
// is not created, the file is not touched, and the dialog still shows and answers.
TEST_F(FrmErrMnTest, LogFolderThatCannotBeWrittenIsIgnored) {
    const std::vector<Text> folders = {dir_ / "missing/folder", dir_ / "file-not-folder"};
    testing::WriteFile(dir_ / "file-not-folder", "x");
    for (const Text& folder : folders) {
        App().Path = folder;
        presenter_->Buttons = {1};
        EXPECT_EQ(form_.DysplayMessage("m", "Sub S"), 4) << folder;
    }
    EXPECT_EQ(presenter_->Shown.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "missing"));
    EXPECT_EQ(ReadFile(dir_ / "file-not-folder"), "x");
}

// The log path joins App().Path and EXEName plus ".ErrorLog.txt", with or without a trailing slash
// on the path.
TEST_F(FrmErrMnTest, LogPathFollowsTheProgram) {
    App().Path = "/opt/app/";
    EXPECT_EQ(frmErrMn::ErrorLogPath(), "/opt/app/prog.ErrorLog.txt");
    App().Path = "/opt/app";
    EXPECT_EQ(frmErrMn::ErrorLogPath(), "/opt/app/prog.ErrorLog.txt");
}

} // namespace
} // namespace tnwk
