// The error log read back: logs written by the support form's own report
// format, whole, several, and damaged.
#include "support_form/ErrorLogReader.h"

#include "testing/SupportFormFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tnwk::testing {
namespace {

// Exercises the reader of the support form's error log: Fail makes the support form log one report
// by recording two argument names and values and one variable, setting Err() and calling
// DysplayMessage with the fixture presenter's next answer set to 2 (Ignore). Log returns the log
// file's bytes. ReadErrorLog parses them into LoggedReport entries and SummarizeErrorLog groups
// those into LoggedPlace entries. The tests check that grouping, damaged or cut-short reports,
// escaped control characters, and the ordering of report times.
class ErrorLogReaderTest : public SupportFormFixture {
protected:
    // One report in the log, as a failing instrumented procedure writes it.
    void Fail(long number, long erl, const Text& module, const Text& procedure,
              std::vector<Variant> argumentValues) {
        // Names and values are given in matching counts; DysplayMessage fails when the lists do
        // not match.
        form_.AddArgumentsNames({Variant("Path"), Variant("Retries")});
        form_.AddArgumentsValues(std::move(argumentValues));
        form_.AddVariablesNames({Variant("n")});
        form_.AddVariablesValues({Variant(number)});
        // The fifth argument comes back as ProcedureLine (60 in, 60 out, as checked below), and
        // "prog" comes back as both Project and Source.
        Err().Set(VBError(number, {}, "prog", 0, erl));
        presenter_->Buttons = {2};
        form_.DysplayMessage(module, procedure);
    }
    std::string Log() const {
        // Binary mode keeps the CR LF pairs exactly as written; the line count further down counts
        // '\n' bytes.
        std::ifstream in(LogPath(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(ErrorLogReaderTest, PlacesByCountWithTheLastValues) {
    Fail(53, 60, "modStock", "Function LoadStock", {Variant("a.dat"), Variant(3)});
    Fail(9, 0, "modReport", "Sub Quiet", {Variant("x"), Variant(0)});
    Fail(53, 60, "modStock", "Function LoadStock", {Variant("b.dat"), Variant(2)});
    Fail(76, 60, "modStock", "Function LoadStock", {Variant("c.dat"), Variant(1)});

    // The second argument is the name the reader gives to the log it reads.
    const std::vector<LoggedReport> reports = ReadErrorLog(Log(), "prog.ErrorLog.txt");
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports[0].Project, "prog");
    EXPECT_EQ(reports[0].Number, 53);
    EXPECT_EQ(reports[0].ProcedureLine, 60);
    EXPECT_EQ(reports[0].Source, "prog");
    EXPECT_FALSE(reports[0].Time.empty());
    EXPECT_EQ(reports[1].ProcedureLine, 0);

    // Places come out in order of first appearance. The LoadStock place holds a count of 3, with
    // one Errors entry per distinct number.
    const std::vector<LoggedPlace> places = SummarizeErrorLog(reports);
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0].Module, "modStock");
    EXPECT_EQ(places[0].Procedure, "Function LoadStock");
    EXPECT_EQ(places[0].ProcedureLine, 60);
    EXPECT_EQ(places[0].Count, 3);
    ASSERT_EQ(places[0].Errors.size(), 2u); // 53 twice, 76 once
    EXPECT_EQ(places[0].Errors[0].first, 53);
    EXPECT_EQ(places[0].Errors[1].first, 76);
    // Last is the fourth report: its Path is "c.dat", and its variable n is 76 because Fail stores
    // the error number in n.
    ASSERT_EQ(places[0].Last->Arguments.size(), 2u);
    EXPECT_EQ(places[0].Last->Arguments[0].Name, "Path");
    EXPECT_EQ(places[0].Last->Arguments[0].Value, "c.dat");
    EXPECT_EQ(places[0].Last->Variables[0].Value, "76");
    EXPECT_EQ(places[1].Count, 1);
}

// A damaged report is counted and named by its line; the reports around it
// still count.
TEST_F(ErrorLogReaderTest, DamagedReports) {
    Fail(5, 0, "modA", "Sub A", {Variant("p"), Variant(1)});
    const std::string whole = Log();
    // The log text up to "Procedure [" forms a report header with no procedure section, which
    // stands in for a report cut short.
    const std::string firstLines = whole.substr(0, whole.find("Procedure ["));
    std::string noNumber = whole;
    // The erased text is 8 spaces, then "Number: 5" (9 characters), then CR LF (2), which makes 19
    // characters: the report keeps everything except its number line.
    noNumber.erase(noNumber.find("        Number: 5\r\n"), 19);
    const struct {
        const char* Name;
        std::string Text;
        std::vector<std::string> Damage; // per report, "" for a whole one
    } cases[] = {
        {"cut short at the end", whole + firstLines, {"", "cut short"}},
        {"cut short, then a whole one", firstLines + whole, {"cut short", ""}},
        {"no error number", noNumber + whole, {"no error number", ""}},
        {"not a log at all", "\x01\x02 random bytes\r\nEnd Details\r\n", {}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto reports = ReadErrorLog(c.Text, "x.log");
        // Neither random bytes containing an "End Details" line nor an empty text produce any
        // report.
        ASSERT_EQ(reports.size(), c.Damage.size());
        for (std::size_t i = 0; i < reports.size(); ++i) {
            if (c.Damage[i].empty())
                EXPECT_EQ(reports[i].Damage, "");
            else
                EXPECT_NE(reports[i].Damage.find(c.Damage[i]), std::string::npos);
        }
        // Every report ends up in a place of its own with count 1, so a damaged report is not
        // merged into the whole one's place.
        for (const LoggedPlace& p : SummarizeErrorLog(reports))
            EXPECT_EQ(p.Count, 1);
    }
    // The damaged report is named by the line it starts on.
    const auto reports = ReadErrorLog(whole + firstLines, "x.log");
    // The second copy starts as many lines after the first as the whole text has line feeds. If
    // the first report starts at line L, the cut-short one starts at line L plus that count.
    const long linesOfWhole = static_cast<long>(std::count(whole.begin(), whole.end(), '\n'));
    EXPECT_EQ(reports[1].Line, linesOfWhole + reports[0].Line);
}

// A value holding line breaks, tabs or other control characters is written
// escaped and read back as it was: it invents no argument and loses no
// variable, whatever it looks like.
TEST_F(ErrorLogReaderTest, ValuesWithLineBreaksAreReadBackWhole) {
    // Each value imitates log structure. The second one fakes a "Retries = 99" argument line and a
    // "Variables:" heading, which must be read back as part of the value.
    const Text values[] = {
        "first\r\nsecond",
        "x\r\n            Retries = 99\r\n    Variables:",
        "tab\there\\and a backslash \\n not a break",
        std::string("bell\x07, escape\x1b, nul") + '\0' + "end",
        "ends in a break\n",
    };
    for (const Text& v : values) {
        SCOPED_TRACE(v);
        // The log is removed before each value so that each run leaves exactly one report.
        std::filesystem::remove(LogPath());
        // The description and source carry a line break and a tab as well; they must read back
        // unescaped.
        Err().Set(VBError(5, "Bad call\r\nsee the log", "prog\tsrc"));
        form_.AddArgumentsNames({Variant("Path"), Variant("Retries")});
        form_.AddArgumentsValues({Variant(v), Variant(3)});
        form_.AddVariablesNames({Variant("n")});
        form_.AddVariablesValues({Variant(v)});
        presenter_->Buttons = {2};
        form_.DysplayMessage("modA", "Sub A");
        const auto reports = ReadErrorLog(Log(), "prog.ErrorLog.txt");
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].Damage, "");
        ASSERT_EQ(reports[0].Arguments.size(), 2u);
        EXPECT_EQ(reports[0].Arguments[0].Value, v);
        EXPECT_EQ(reports[0].Arguments[1].Value, "3");
        ASSERT_EQ(reports[0].Variables.size(), 1u);
        EXPECT_EQ(reports[0].Variables[0].Value, v);
        EXPECT_EQ(reports[0].Description, "Bad call\r\nsee the log");
        EXPECT_EQ(reports[0].Source, "prog\tsrc");
    }
    // Escapes as they read; a backslash that begins none stays.
    const struct {
        const char* Logged;
        std::string Read;
    } cases[] = {
        {R"(a\\b)", "a\\b"},
        {R"(\r\n\t)", "\r\n\t"},
        {R"(\x00\x7f)", std::string("\0\x7f", 2)},
        {R"(C:\Temp\)", "C:\\Temp\\"},
        {R"(\x4)", "\\x4"},
        {R"(\q)", "\\q"},
    };
    // Each logged form must unescape to its expected text, and escaping then unescaping that text
    // must give it back. A lone trailing backslash, \x followed by only one hex digit, and \q all
    // stay literal.
    for (const auto& c : cases) {
        EXPECT_EQ(UnescapeLogText(c.Logged), c.Read) << c.Logged;
        EXPECT_EQ(UnescapeLogText(EscapeLogText(c.Read)), c.Read) << c.Logged;
    }
}

// First and last follow the reports' dates, whatever order the logs were
// given in; the latest report is the one whose values are shown.
TEST_F(ErrorLogReaderTest, FirstAndLastFollowTheReportsDates) {
    // Builds by hand one report in the log's layout (separator lines of 60 dashes), varying only
    // the "On" time and the value of the single argument v.
    const auto report = [](const std::string& time, const std::string& value) {
        return "\r\n" + std::string(60, '-') + "\r\n\r\nRuntime Error in Project:prog\r\n\r\nOn " +
               time +
               "\r\n\r\nBegin Details\r\n\r\n    Error Details:\r\n        Number: 5\r\n"
               "        Description: x\r\n        Source: prog\r\n        LastDllError: 0\r\n\r\n"
               "    Procedure [Sub A] in Module [modA]\r\n\r\n        Arguments:\r\n"
               "            v = " +
               value + "\r\n\r\nEnd Details\r\n" + std::string(60, '-') + "\r\n";
    };
    const struct {
        const char* Name;
        std::vector<std::pair<std::string, std::string>> Reports; // time, value; in file order
        const char* First;
        const char* Last;
        const char* LastValue;
    } cases[] = {
        {"month first, logs given newest first",
         {{"12/14/2026 9:00:00 AM", "c"},
          {"3/2/2026 4:00:00 PM", "a"},
          {"12/14/2026 8:59:59 AM", "b"}},
         "3/2/2026 4:00:00 PM",
         "12/14/2026 9:00:00 AM",
         "c"},
        {"noon and midnight on a 12-hour clock",
         {{"1/5/2026 12:30:00 PM", "noon"}, {"1/5/2026 12:10:00 AM", "midnight"}},
         "1/5/2026 12:10:00 AM",
         "1/5/2026 12:30:00 PM",
         "noon"},
        {"day first, found from a day above 12",
         {{"14/12/2026 16:00:00", "late"},
          {"02/03/2026 10:00:00", "march"},
          {"03/02/2026 10:00:00", "feb"}},
         "03/02/2026 10:00:00",
         "14/12/2026 16:00:00",
         "late"},
        {"year first",
         {{"2026-12-01 00:00:01", "dec"}, {"2025-12-31 23:59:59", "old"}},
         "2025-12-31 23:59:59",
         "2026-12-01 00:00:01",
         "dec"},
        {"no date to read: the order read",
         {{"sometime", "one"}, {"later", "two"}},
         "sometime",
         "later",
         "two"},
    };
    // Each report is read on its own and appended in the listed order, so the file order differs
    // from the date order.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<LoggedReport> reports;
        for (const auto& [time, value] : c.Reports) {
            auto one = ReadErrorLog(report(time, value), "x.log");
            reports.insert(reports.end(), one.begin(), one.end());
        }
        const auto places = SummarizeErrorLog(reports);
        ASSERT_EQ(places.size(), 1u);
        // FirstTime and LastTime are the times exactly as logged. Dates are compared by the format
        // found (month first, day first when a day above 12 is present, or year first); when no
        // time reads as a date, the order read is used.
        EXPECT_EQ(places[0].FirstTime, c.First);
        EXPECT_EQ(places[0].LastTime, c.Last);
        ASSERT_EQ(places[0].Last->Arguments.size(), 1u);
        // The values shown are those of the latest-dated report, not of the last one read.
        EXPECT_EQ(places[0].Last->Arguments[0].Value, c.LastValue);
    }
}

} // namespace
} // namespace tnwk::testing
