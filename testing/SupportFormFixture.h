// A support form set up for a test: the program's folder and name point to a
// temporary folder, the clock stands still, message boxes and the dialog are
// scripted. Everything is put back afterwards.
#pragma once

#include "shell/runtime/App.h"
#include "shell/runtime/Err.h"
#include "shell/runtime/UiServices.h"
#include "support_form/ScriptedReportPresenter.h"
#include "support_form/frmErrMn.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

namespace tnwk::testing {

// 1/1/2024 1:05:09 PM
inline Variant FixedNow() {
    return Variant::Date(45292 + (13 * 3600 + 5 * 60 + 9) / 86400.0);
}

class SupportFormFixture : public ::testing::Test {
protected:
    void SetUp() override {
        savedApp_ = App();
        App().Path = dir_.Path().string();
        App().EXEName = "prog";
        auto ui = std::make_unique<ScriptedUi>();
        ui_ = ui.get();
        savedUi_ = SetUi(std::move(ui));
        presenter_ = std::make_shared<ScriptedReportPresenter>();
        for (frmErrMn* f : {&form_, &SupportForm()}) {
            f->SetPresenter(presenter_);
            f->SetClock(FixedNow);
        }
        Err().Clear();
    }
    void TearDown() override {
        SupportForm().SetPresenter(std::make_shared<TerminalReportPresenter>());
        SupportForm().SetClock({});
        SetUi(std::move(savedUi_));
        App() = savedApp_;
        Err().Clear();
    }
    Text LogPath() const { return dir_ / "prog.ErrorLog.txt"; }

    TempDir dir_;
    frmErrMn form_; // a fresh form: answer 0, nothing recorded
    ScriptedUi* ui_ = nullptr;
    std::shared_ptr<ScriptedReportPresenter> presenter_;

private:
    AppObject savedApp_;
    std::unique_ptr<UiServices> savedUi_;
};

} // namespace tnwk::testing
