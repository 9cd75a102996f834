// Every caption of every window of the add-in, as designed in twips and shown
// in the designed fonts, fits its control: no cut words, no second line in a
// box one line high.
#include "environment/tests/AddInFixture.h"

#include "about/frmAbout.h"
#include "forms/QtBridge.h"
#include "generator/dialog/frmOptions.h"
#include "support_form/dialog/frmErrMnDialog.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>

namespace tnwk::testing {
namespace {

// What does not fit in one widget, or nothing.
std::string Misfit(QWidget& w) {
    const QFontMetrics fm(w.font());
    auto widest = [&](const QStringList& lines) {
        int most = 0;
        for (const QString& line : lines)
            most = std::max(most, fm.horizontalAdvance(line));
        return most;
    };
    int needW = 0, needH = 0;
    QString text;
    if (auto* box = qobject_cast<QAbstractButton*>(&w);
        box && (qobject_cast<QCheckBox*>(&w) || qobject_cast<QRadioButton*>(&w))) {
        text = box->text();
        const QStringList lines = text.split('\n');
        const QStyle* st = w.style();
        needW = widest(lines) + st->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &w) +
                st->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &w);
        needH = int(lines.size()) * fm.height();
    } else if (auto* button = qobject_cast<QPushButton*>(&w)) {
        text = button->text().remove('&');
        needW = fm.horizontalAdvance(text) + 6;
        needH = fm.height();
    } else if (auto* label = qobject_cast<QLabel*>(&w); label && !label->text().isEmpty()) {
        text = label->text();
        if (label->wordWrap()) {
            needW = 0;
            needH =
                fm.boundingRect(QRect(0, 0, w.width(), 100000), Qt::TextWordWrap, text).height();
            // A single word wider than the label is cut, whatever the height.
            for (const QString& word : text.split(QRegularExpression("\\s+")))
                needW = std::max(needW, fm.horizontalAdvance(word));
        } else {
            needW = widest(text.split('\n'));
            needH = int(text.count('\n') + 1) * fm.height();
        }
    } else if (auto* frame = qobject_cast<QGroupBox*>(&w)) {
        text = frame->title();
        needW = fm.horizontalAdvance(text) + 12;
    }
    if (text.isEmpty() || (needW <= w.width() && needH <= w.height())) return {};
    return QStringLiteral("\"%1\" in %2 (%3): needs %4 x %5 px, has %6 x %7 (%8)")
        .arg(text, w.metaObject()->className(), w.window()->windowTitle())
        .arg(needW)
        .arg(needH)
        .arg(w.width())
        .arg(w.height())
        .arg(w.font().family())
        .toStdString();
}

TEST_F(AddInTest, EveryDesignedCaptionOfEveryWindowFitsItsControl) {
    StartUp(); // the main tool window and Project Information with their texts
    frmOptions options;
    options.Load();
    frmAbout about;
    about.Load();
    frmErrMn support;
    frmErrMnDialog report(support);
    const std::vector<QWidget*> windows = {WidgetOf(options), WidgetOf(about), WidgetOf(report),
                                           WidgetOf(Main()), WidgetOf(Info())};
    int checked = 0;
    for (QWidget* window : windows) {
        ASSERT_NE(window, nullptr);
        for (QWidget* w : window->findChildren<QWidget*>()) {
            const std::string misfit = Misfit(*w);
            EXPECT_EQ(misfit, "");
            ++checked;
        }
    }
    EXPECT_GT(checked, 30);
    // The designed face itself, not a wider stand-in.
    EXPECT_EQ(QFontInfo(WidgetOf(options.chkMakeEXE)->font()).family(), "MS Sans Serif");
}

} // namespace
} // namespace tnwk::testing
