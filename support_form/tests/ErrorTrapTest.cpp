/*
 * Tests how ErrorTrap runs each step it is given and turns the support form's answer into control
 * flow: Retry runs the failed step again, Ignore returns false and goes on to the next step, and
 * Abort or the closing box makes Left() true so that later steps are skipped. The tests also check
 * the report's procedure, module, number and description lines, that an error inside the report
 * goes to the caller, QuietTrap, and worker threads under DeferErrorReports, which report nothing
 * and pass the error outward instead.
 */
#include "shell/runtime/ErrorTrap.h"
#include "testing/SupportFormFixture.h"

#include <stdexcept>
#include <thread>

namespace tnwk {
namespace {

// The fixture provides presenter_: Buttons holds the queued answers and Shown holds each report
// text shown.
class ErrorTrapTest : public testing::SupportFormFixture {};

// Two steps; the first fails `failures` times before it succeeds.
struct TwoStepRun {
    int FirstRuns = 0;
    bool SecondRan = false;
    bool FirstDone = false;
    bool Left = false;
};

// The trap's call returns whether the step completed. After an Abort, the second call runs nothing
// and Left() reports it.
TwoStepRun RunTwoSteps(int failures) {
    TwoStepRun r;
    ErrorTrap trap("modTest", "Function TwoSteps");
    r.FirstDone = trap([&] {
        // The post-increment counts every run. With failures = 2, runs 1 and 2 raise error 11 (0 <
        // 2 and 1 < 2) and run 3 succeeds, so FirstRuns = 3.
        if (r.FirstRuns++ < failures) RaiseError(11);
    });
    trap([&] { r.SecondRan = true; });
    r.Left = trap.Left();
    return r;
}

TEST_F(ErrorTrapTest, Answers) {
    const struct {
        const char* Label;
        std::deque<int> Buttons;
        int Failures;
        int FirstRuns;
        bool FirstDone, SecondRan, Left;
        std::size_t Reports;
    } cases[] = {
        {"no error, no report", {}, 0, 1, true, true, false, 0},
        {"retry runs the step again", {1}, 1, 2, true, true, false, 1},
        {"retry asks again when it fails again", {1, 1}, 2, 3, true, true, false, 2},
        {"ignore goes on with the next step", {2}, 5, 1, false, true, false, 1},
        {"abort leaves: later steps are skipped", {0}, 5, 1, false, false, true, 1},
        {"closing box leaves like abort", {-1}, 5, 1, false, false, true, 1},
        {"retry then abort", {1, 0}, 5, 2, false, false, true, 2},
    };
    for (const auto& c : cases) {
        // Shown is cleared so that Reports counts only this case's dialogs.
        presenter_->Shown.clear();
        presenter_->Buttons = c.Buttons;
        const TwoStepRun r = RunTwoSteps(c.Failures);
        EXPECT_EQ(r.FirstRuns, c.FirstRuns) << c.Label;
        EXPECT_EQ(r.FirstDone, c.FirstDone) << c.Label;
        EXPECT_EQ(r.SecondRan, c.SecondRan) << c.Label;
        EXPECT_EQ(r.Left, c.Left) << c.Label;
        EXPECT_EQ(presenter_->Shown.size(), c.Reports) << c.Label;
        EXPECT_EQ(Err().Number, 0) << c.Label; // cleared once the answer is acted on
    }
}

TEST_F(ErrorTrapTest, ReportNamesTheErrorModuleAndTitle) {
    long numberSeen = 0;
    // The hook runs while the dialog shows; Err() still holds the error then, and is cleared once
    // the answer has been acted on.
    presenter_->WhileShown = [&] { numberSeen = Err().Number; };
    // Two Ignores are queued, one for each failing step.
    presenter_->Buttons = {2, 2};
    ErrorTrap trap("modUtil", "Function FormatString");
    trap([] { RaiseError(13); });
    EXPECT_EQ(numberSeen, 13);
    trap([] { throw std::runtime_error("disk on fire"); });
    ASSERT_EQ(presenter_->Shown.size(), 2u);
    for (const Text& text : presenter_->Shown) {
        EXPECT_NE(text.find("    Procedure [Function FormatString] in Module [modUtil]\r\n"),
                  Text::npos);
        // Both the raised and the thrown error report "tnwk" as their source.
        EXPECT_NE(text.find("        Source: tnwk\r\n"), Text::npos);
    }
    EXPECT_NE(
        presenter_->Shown[0].find("        Number: 13\r\n        Description: Type mismatch\r\n"),
        Text::npos);
    // Anything else thrown reads as "Invalid procedure call or argument" with its message.
    EXPECT_NE(
        presenter_->Shown[1].find("        Number: 5\r\n        Description: disk on fire\r\n"),
        Text::npos);
}

TEST_F(ErrorTrapTest, ErrorInsideTheReportGoesToTheCaller) {
    // With a name and no matching value, DysplayMessage throws, and the trap lets that VBError
    // reach its caller.
    SupportForm().AddArgumentsNames({"a"}); // no values: the report itself fails
    ErrorTrap trap("m", "Sub S");
    EXPECT_THROW(trap([] { RaiseError(5); }), VBError);
    // Resets the names of the shared SupportForm() so that later reports are not broken by the
    // unmatched name.
    SupportForm().AddArgumentsNames({});
}

TEST_F(ErrorTrapTest, QuietTrapSkipsTheFailingStepOnly) {
    QuietTrap quiet;
    int ran = 0;
    EXPECT_FALSE(quiet([&] {
        ++ran;
        RaiseError(5);
    }));
    // A thrown non-exception value is skipped too.
    EXPECT_FALSE(quiet([] { throw 42; }));
    EXPECT_TRUE(quiet([&] { ++ran; }));
    // Only the first and third steps incremented ran; no dialog was shown.
    EXPECT_EQ(ran, 2);
    EXPECT_TRUE(presenter_->Shown.empty());
}

// A worker thread cannot ask: its traps pass the error out through every
// enclosing trap, a quiet one swallows it but the scope still knows, and the
// user is asked nothing; the error object of the asking thread stays clear.
TEST_F(ErrorTrapTest, WorkerThreadsDeferTheirReports) {
    const struct {
        const char* Label;
        bool Quiet;
    } cases[] = {{"nested traps pass it on", false}, {"a quiet trap swallows it", true}};
    for (const auto& c : cases) {
        bool thrown = false, happened = false, outerSecondRan = false;
        std::thread([&] {
            // The deferring scope on the worker thread records that an error was passed out, even
            // when something swallows it.
            DeferErrorReports deferring;
            try {
                ErrorTrap outer("modOuter", "Sub Outer");
                outer([&] {
                    ErrorTrap inner("modInner", "Sub Inner");
                    // In the quiet case, QuietTrap absorbs the inner trap's ErrorReportDeferred,
                    // so the outer trap's second step still runs.
                    if (c.Quiet)
                        QuietTrap()([&] { inner([] { RaiseError(9); }); });
                    else
                        inner([] { RaiseError(9); });
                });
                outer([&] { outerSecondRan = true; });
            } catch (const ErrorReportDeferred&) {
                thrown = true;
            }
            happened = deferring.Happened();
        }).join();
        EXPECT_EQ(thrown, !c.Quiet) << c.Label;
        EXPECT_EQ(outerSecondRan, c.Quiet) << c.Label;
        EXPECT_TRUE(happened) << c.Label;
        EXPECT_TRUE(presenter_->Shown.empty()) << c.Label;
        // The main thread's Err() was never set by the worker.
        EXPECT_EQ(Err().Number, 0) << c.Label;
    }
    // Outside the scope the same thread reports again.
    presenter_->Buttons = {2};
    ErrorTrap trap("m", "Sub S");
    trap([] { RaiseError(9); });
    EXPECT_EQ(presenter_->Shown.size(), 1u);
}

} // namespace
} // namespace tnwk
