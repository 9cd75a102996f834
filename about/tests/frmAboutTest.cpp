// The About box: its texts, its sounds and the credits run.
#include "about/frmAbout.h"
#include "controls/ctlLink.h"

#include "forms/Platform.h"
#include "forms/testing/User.h"
#include "testing/SupportFormFixture.h"
#include "util/HomePage.h"

#include <utility>

using namespace tnwk;
using namespace tnwk::forms;
using namespace tnwk::testing;

namespace {

// The message boxes and events of ScriptedUi, and a log of the sounds.
class SoundLog : public ScriptedUi {
public:
    // Each PlaySound call is logged as a name plus "once" or "looping", and each StopSound call as
    // "stop".
    std::vector<Text> Sounds;
    void PlaySound(const std::vector<unsigned char>& wave, bool loop) override {
        // The wave is named by comparing its bytes with each resource's data; any other wave is
        // logged as "?".
        const Text name = wave == LoadResData("ABOUT", "WAVE")     ? "ABOUT"
                          : wave == LoadResData("CREDITS", "WAVE") ? "CREDITS"
                                                                   : "?";
        Sounds.push_back(name + (loop ? " looping" : " once"));
    }
    void StopSound() override { Sounds.push_back("stop"); }
};

class About : public tnwk::testing::SupportFormFixture {
protected:
    // The UI services are swapped for a SoundLog. SetUi owns the log while sounds_ keeps a
    // non-owning pointer, and TearDown restores the previous services. The fixed title and version
    // give the "title 1.4.27" caption checked below.
    void SetUp() override {
        SupportFormFixture::SetUp();
        auto log = std::make_unique<SoundLog>();
        sounds_ = log.get();
        previous_ = SetUi(std::move(log));
        App().Title = "Tarnwick Add-In";
        App().Major = 1;
        App().Minor = 4;
        App().Revision = 27;
    }
    void TearDown() override {
        SetUi(std::move(previous_));
        SupportFormFixture::TearDown();
    }

    SoundLog* sounds_ = nullptr;
    std::unique_ptr<UiServices> previous_;
};

} // namespace

// Show both loads and activates the box, so exactly one ABOUT sound is logged.
TEST_F(About, LoadsTitleVersionLinksAndTheMakersLine) {
    frmAbout about;
    about.Show();
    EXPECT_EQ(about.Caption(), "About");
    EXPECT_EQ(about.lblLabels(2).Caption(), "Tarnwick Add-In 1.4.27");
    EXPECT_TRUE(about.lblLabels(2).Font().Bold);
    // rfind with position 0 returning 0 is a starts-with test on the maker's line.
    EXPECT_EQ(about.lblLabels(0).Caption().rfind("Made by the Tarnwick developers", 0), 0u);
    EXPECT_EQ(about.lnkLinks(1).GetText(), "Visit Homepage");
    EXPECT_EQ(about.lnkLinks(1).URL(), Text(kHomePage));
    EXPECT_EQ(about.Credits.GetText(), "Credits");
    EXPECT_EQ(about.Credits.lblURL.ToolTipText(), ""); // a new link: no placeholder shown
    EXPECT_EQ(about.cmdCommands.Caption(), "Close");
    EXPECT_FALSE(about.lblCredits.Visible());
    EXPECT_FALSE(about.TimerLabel.Enabled());
    EXPECT_EQ(about.lblCredits.Height(), std::lround(about.TextHeight("Wq")));
    // The designed fonts stay: the box does not take the dialog font.
    EXPECT_EQ(about.cmdCommands.Font().Name, "MS Sans Serif");
    EXPECT_EQ(sounds_->Sounds, std::vector<Text>{"ABOUT once"});
    about.Unload();
}

// Load without Show means there is no activation, so no sound plays.
TEST_F(About, CreditsAreTwoEmptyLinesAndEightCreditsJoinedByBlanks) {
    frmAbout about;
    about.Load();
    const Text& text = about.CreditsText();
    // Both values are positive, so truncation gives the same count as the floor in Form_Load.
    const long spaces = static_cast<long>(about.lblCredits.Width() / about.TextWidth(" ") / 2);
    ASSERT_GT(spaces, 0);
    const Text gap(static_cast<size_t>(spaces), ' ');
    EXPECT_EQ(text.rfind(gap + gap + "Development & Programming - ", 0), 0u);
    size_t separators = 0;
    // Non-overlapping gaps are counted. Ten items joined give nine.
    for (size_t at = text.find(gap); at != Text::npos; at = text.find(gap, at + gap.size()))
        ++separators;
    EXPECT_EQ(separators, 9u);
    EXPECT_NE(text.find("English Grammar - "), Text::npos);
    EXPECT_NE(text.find("German Localization - "), Text::npos);
    EXPECT_EQ(about.Position(), 1);
}

TEST_F(About, TheCreditsRunSlidesInScrollsAndStartsAgain) {
    frmAbout about;
    about.Show();
    about.Credits.Navigate();
    // Nothing is opened because the handler cancels the navigation.
    EXPECT_TRUE(sounds_->Opened.empty());
    EXPECT_EQ(sounds_->Sounds, (std::vector<Text>{"ABOUT once", "CREDITS looping"}));
    EXPECT_FALSE(about.Credits.Visible());
    EXPECT_FALSE(about.lnkLinks(1).Visible());
    EXPECT_TRUE(about.lblCredits.Visible());
    EXPECT_EQ(about.lblCredits.Left(), 240);
    EXPECT_TRUE(about.TimerLabel.Enabled());
    EXPECT_EQ(about.TimerLabel.Interval(), 80);

    const Text& text = about.CreditsText();
    // The first tick shows position 1, the whole text. The second tick drops one character and
    // leaves position 3.
    about.TimerLabel_Timer();
    EXPECT_EQ(about.lblCredits.GetText(), text);
    about.TimerLabel_Timer();
    EXPECT_EQ(about.lblCredits.GetText(), text.substr(1));
    EXPECT_EQ(about.Position(), 3);

    // After the last character: out to the left, in from the right, from the start.
    std::vector<long> lefts;
    sounds_->OnDoEvents = [&] { lefts.push_back(about.lblCredits.Left()); };
    // The loop ticks until the run wraps. The last tick before the wrap shows only the final
    // character.
    while (about.Position() != 1)
        about.TimerLabel_Timer();
    sounds_->OnDoEvents = {};
    EXPECT_EQ(about.lblCredits.GetText(), text.substr(text.size() - 1));
    // One DoEvents is recorded per slide step: 200 for endLabel plus 150 for startLabel.
    ASSERT_EQ(lefts.size(), 350u); // 200 steps out, 150 steps in
    EXPECT_EQ(lefts[199] - lefts[198], -(7740 + 240) / 200);
    EXPECT_EQ(lefts[200], about.ScaleWidth()); // placed at the right edge before sliding in
    EXPECT_EQ(about.lblCredits.Left(), 240);
    EXPECT_TRUE(about.TimerLabel.Enabled());
    EXPECT_TRUE(presenter_->Shown.empty());
    about.Unload();
}

TEST_F(About, ClosingWhileTheCreditsSlideInLeavesNoTimerRunning) {
    frmAbout about;
    // The lambda runs once the modal box is showing.
    WhenModalShows([&] {
        ActivateWindow(about);
        about.Credits.SetFocus();
        ASSERT_TRUE(about.Credits.HasFocus());
        // Escape while the credits slide in: the slide lets events run.
        bool closed = false;
        sounds_->OnDoEvents = [&] {
            // std::exchange returns the old flag, so only the first DoEvents presses Escape.
            if (std::exchange(closed, true)) return;
            PressKey(vbKeyEscape);
        };
        // With the link focused, Return follows it. Its slide calls DoEvents, Escape closes the
        // box there, and the handler's Loaded check then returns before the timer is enabled.
        PressKey(vbKeyReturn);
        sounds_->OnDoEvents = {};
        EXPECT_TRUE(closed);
    });
    about.Show(vbModal);
    EXPECT_FALSE(about.Loaded());
    EXPECT_FALSE(about.TimerLabel.Enabled());
    EXPECT_EQ(sounds_->Sounds, (std::vector<Text>{"ABOUT once", "CREDITS looping", "stop"}));
}

TEST_F(About, ClosingStopsTheTimerAndTheSound) {
    frmAbout about;
    WhenModalShows([&] {
        // The run starts before activation; Escape then presses the cancel button, and the unload
        // stops both the timer and the tune.
        about.Credits.Navigate();
        ASSERT_TRUE(about.TimerLabel.Enabled());
        // Escape presses the close button, which is the cancel button.
        ActivateWindow(about);
        PressKey(vbKeyEscape);
    });
    about.Show(vbModal);
    EXPECT_FALSE(about.Visible());
    EXPECT_FALSE(about.TimerLabel.Enabled());
    EXPECT_EQ(sounds_->Sounds, (std::vector<Text>{"ABOUT once", "CREDITS looping", "stop"}));
}
