// The error log read back: logs written by the support form's own report
// format, whole, several, and damaged.
#include "support_form/ErrorLogReader.h"

#include "SupportFormFixture.h"

#include <fstream>
#include <sstream>

namespace tnwk::testing {
namespace {

class ErrorLogReaderTest : public SupportFormFixture {
protected:
    // One report in the log, as a failing instrumented procedure writes it.
    void Fail(long number, long erl, const Text& module, const Text& procedure,
              std::vector<Variant> argumentValues) {
        form_.AddArgumentsNames({Variant("Path"), Variant("Retries")});
        form_.AddArgumentsValues(std::move(argumentValues));
        form_.AddVariablesNames({Variant("n")});
        form_.AddVariablesValues({Variant(number)});
        Err().Set(VBError(number, {}, "prog", 0, erl));
        presenter_->Buttons = {2};
        form_.DysplayMessage(module, procedure);
    }
    std::string Log() const {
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

    const std::vector<LoggedReport> reports = ReadErrorLog(Log(), "prog.ErrorLog.txt");
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports[0].Project, "prog");
    EXPECT_EQ(reports[0].Number, 53);
    EXPECT_EQ(reports[0].ProcedureLine, 60);
    EXPECT_EQ(reports[0].Source, "prog");
    EXPECT_FALSE(reports[0].Time.empty());
    EXPECT_EQ(reports[1].ProcedureLine, 0);

    const std::vector<LoggedPlace> places = SummarizeErrorLog(reports);
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0].Module, "modStock");
    EXPECT_EQ(places[0].Procedure, "Function LoadStock");
    EXPECT_EQ(places[0].ProcedureLine, 60);
    EXPECT_EQ(places[0].Count, 3);
    ASSERT_EQ(places[0].Errors.size(), 2u); // 53 twice, 76 once
    EXPECT_EQ(places[0].Errors[0].first, 53);
    EXPECT_EQ(places[0].Errors[1].first, 76);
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
    const std::string firstLines = whole.substr(0, whole.find("Procedure ["));
    std::string noNumber = whole;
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
        ASSERT_EQ(reports.size(), c.Damage.size());
        for (std::size_t i = 0; i < reports.size(); ++i) {
            if (c.Damage[i].empty())
                EXPECT_EQ(reports[i].Damage, "");
            else
                EXPECT_NE(reports[i].Damage.find(c.Damage[i]), std::string::npos);
        }
        for (const LoggedPlace& p : SummarizeErrorLog(reports))
            EXPECT_EQ(p.Count, 1);
    }
    // The damaged report is named by the line it starts on.
    const auto reports = ReadErrorLog(whole + firstLines, "x.log");
    const long linesOfWhole = static_cast<long>(std::count(whole.begin(), whole.end(), '\n'));
    EXPECT_EQ(reports[1].Line, linesOfWhole + reports[0].Line);
}

} // namespace
} // namespace tnwk::testing
