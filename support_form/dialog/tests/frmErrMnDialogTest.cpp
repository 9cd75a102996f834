// The Run-Time Error dialog as the support form's presenter: its controls,
// the answers of its buttons, Escape and the closing box, Copy, and a report
// that arrives while it shows.
#include "support_form/dialog/frmErrMnDialog.h"

#include "forms/QtUi.h"
#include "forms/testing/User.h"
#include "testing/SupportFormFixture.h"
#include "util/HomePage.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace tnwk;
using namespace tnwk::forms;
using namespace tnwk::testing;

namespace {

// Installs the desktop presenter on the fixture's support form, so each report opens a real
// frmErrMnDialog.
class ReportDialog : public tnwk::testing::SupportFormFixture {
protected:
    void SetUp() override {
        SupportFormFixture::SetUp();
        form_.SetPresenter(std::make_shared<QtReportPresenter>());
    }
    // Runs `act` on the dialog once it shows, then reports an error.
    std::int16_t Report(std::function<void(frmErrMnDialog&)> act) {
        // The action runs once the modal dialog shows; a failed ASSERT_NE returns only from this
        // lambda.
        WhenModalShows([act] {
            auto* d = dynamic_cast<frmErrMnDialog*>(ActiveModal());
            ASSERT_NE(d, nullptr);
            act(*d);
        });
        // The report reads Err, so the error is set before it is displayed.
        Err().Set(VBError(11, "Division by zero", "Ledger"));
        // Returns the answer that the button closing the dialog left on the form.
        return form_.DysplayMessage("modLedger", "Function Balance");
    }
};

} // namespace

TEST_F(ReportDialog, TheButtonsAnswerAbortRetryIgnoreEscapeAbortAndTheCloseBoxIgnore) {
    struct Case {
        const char* what;
        std::function<void(frmErrMnDialog&)> act;
        std::int16_t answer;
    };
    // The cases share one form and run in order, so each answer must come from its own dialog, not
    // one left by the case before.
    const std::vector<Case> cases = {
        {"Retry", [](frmErrMnDialog& d) { d.cmdCommands(1).PerformClick(); }, vbRetry},
        {"Ignore", [](frmErrMnDialog& d) { d.cmdCommands(2).PerformClick(); }, vbIgnore},
        {"Abort", [](frmErrMnDialog& d) { d.cmdCommands(0).PerformClick(); }, vbAbort},
        {"Retry again", [](frmErrMnDialog& d) { d.cmdCommands(1).PerformClick(); }, vbRetry},
        {"Escape", [](frmErrMnDialog&) { PressKey(vbKeyEscape); }, vbAbort},
        {"Enter presses no default",
         [](frmErrMnDialog& d) {
             // With no default button, Enter leaves the dialog open, and Ignore is clicked to
             // close it.
             PressKey(vbKeyReturn);
             EXPECT_TRUE(d.Visible());
             d.cmdCommands(2).PerformClick();
         },
         vbIgnore},
        {"closing box", [](frmErrMnDialog&) { CloseActiveModal(); }, vbIgnore},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Report(c.act), c.answer) << c.what;
    // Every case closed its dialog.
    EXPECT_FALSE(ModalShowing());
}

TEST_F(ReportDialog, TheCloseBoxAnswersAsTheTemplateCopyInUsersProgramsDoes) {
    // The template's QueryUnload sets the answer of the close box.
    std::ifstream in(std::filesystem::path(std::getenv("TNWK_HOME")) / "Template" / "frmErrMn.frm",
                     std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    // The close box's answer is read from the template's Form_QueryUnload body, up to its End Sub.
    const size_t sub = text.find("Private Sub Form_QueryUnload(");
    ASSERT_NE(sub, std::string::npos);
    const std::string body = text.substr(sub, text.find("End Sub", sub) - sub);
    const std::pair<const char*, std::int16_t> answers[] = {{"m_Answer = vbAbort", vbAbort},
                                                            {"m_Answer = vbRetry", vbRetry},
                                                            {"m_Answer = vbIgnore", vbIgnore}};
    std::int16_t templateAnswer = 0;
    // If several assignments appear, the last match in this list wins.
    for (const auto& [code, answer] : answers)
        if (body.find(code) != std::string::npos) templateAnswer = answer;
    // The template must set one of the three answers.
    ASSERT_NE(templateAnswer, 0) << body;
    EXPECT_EQ(Report([](frmErrMnDialog&) { CloseActiveModal(); }), templateAnswer);
}

TEST_F(ReportDialog, ShowsTheReportInItsControls) {
    Text shown;
    Report([&](frmErrMnDialog& d) {
        shown = d.txtOutput.GetText();
        EXPECT_EQ(d.Caption(), "Run-Time Error");
        EXPECT_EQ(std::make_pair(d.Width(), d.Height()), std::make_pair(6570L, 5775L));
        EXPECT_EQ(d.txtOutput.Font().Name, "Courier New");
        EXPECT_EQ(d.txtOutput.BackColor(), vbButtonFace);
        EXPECT_EQ(d.cmdCommands(0).Caption(), "&Abort");
        EXPECT_EQ(d.cmdCommands(1).Caption(), "&Retry");
        EXPECT_EQ(d.cmdCommands(2).Caption(), "&Ignore");
        EXPECT_EQ(d.cmdCommands(3).ToolTipText(), "Copy");
        EXPECT_TRUE(d.cmdCommands(0).Cancel());
        for (int i = 0; i < 4; ++i)
            EXPECT_FALSE(d.cmdCommands(i).Default()) << i;
        d.cmdCommands(1).PerformClick();
    });
    // The dialog shows exactly the form's report text, which begins with an empty line and the
    // 60-dash rule joined by CRLF.
    EXPECT_EQ(shown, form_.OutputText());
    EXPECT_EQ(shown.rfind("\r\n" + Text(60, '-') + "\r\n", 0), 0u);
    EXPECT_NE(shown.find("Procedure [Function Balance] in Module [modLedger]"), Text::npos);
}

TEST_F(ReportDialog, CopyPutsExactlyTheReportOnTheClipboardAndStaysOpen) {
    auto qt = std::make_unique<QtUi>();
    // Swaps in the real Qt UI so the clipboard is a real one, then restores the scripted UI before
    // checking.
    auto scripted = SetUi(std::move(qt));
    ClearClipboard();
    const std::int16_t answer = Report([](frmErrMnDialog& d) {
        d.cmdCommands(3).PerformClick();
        EXPECT_TRUE(d.Visible());
        d.cmdCommands(2).PerformClick();
    });
    SetUi(std::move(scripted));
    EXPECT_EQ(answer, vbIgnore);
    EXPECT_EQ(ClipboardText(), form_.OutputText());
}

TEST_F(ReportDialog, AReportWhileTheDialogShowsReplacesItsTextAndReturnsAtOnce) {
    std::int16_t nested = -1;
    Text second;
    // Puts an entry on the call stack, which stays across reports.
    form_.AddCall("modLedger![Sub Post]");
    const std::int16_t answer = Report([&](frmErrMnDialog& d) {
        Err().Set(VBError(5, "Invalid procedure call or argument"));
        // The dialog already shows, so this report only updates its text through the presenter and
        // returns at once.
        nested = form_.DysplayMessage("modLedger", "Sub Post");
        // Read after the nested report, so it holds the replaced text.
        second = d.txtOutput.GetText();
        d.cmdCommands(1).PerformClick();
    });
    EXPECT_EQ(nested, 0); // the stored answer: none yet
    EXPECT_NE(second.find("Procedure [Sub Post] in Module [modLedger]"), Text::npos);
    EXPECT_EQ(answer, vbRetry);
}

TEST_F(ReportDialog, TheLogoOpensTheHomePage) {
    Report([](frmErrMnDialog& d) {
        d.imgPowered.Click();
        d.cmdCommands(0).PerformClick();
    });
    // Exactly one open, of the home page, is recorded by the UI.
    EXPECT_EQ(ui_->Opened, std::vector<Text>{Text(kHomePage)});
}
