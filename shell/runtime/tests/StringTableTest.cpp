/*
 * Tests LoadResString, which maps numeric ids to fixed strings. Known ids must return their text
 * exactly, including a trailing blank and a misspelling; unknown ids must raise 326 with a
 * description that quotes the id.
 */
#include "shell/runtime/StringTable.h"
#include "shell/runtime/Err.h"

#include <gtest/gtest.h>

namespace tnwk {
namespace {

TEST(StringTableTest, EntriesAsQuoted) {
    const struct {
        long Id;
        const char* Text;
    } cases[] = {
        {20, "Ms Sans Serif"},
        {21, "8"},
        {1208, "While processing, display a Progress Bar "}, // the trailing blank belongs to it
        {1211, "Comment Out Existing 'Resume Next' and 'Goto 0' handlers"},
        {1401, "Cancel"},
        {20003, "(WARNING: Don't delete or edit from this ...)"},
        {20005, "Adding Suport Class..."},
        {20501, "Do you want to stop this task now?"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LoadResString(c.Id), c.Text) << c.Id;
    }
}

TEST(StringTableTest, UnknownNumberRaises) {
    // Ids just below, between and beyond the known ones all miss, as do 0 and a negative id.
    for (long id : {0L, 19L, 1400L, 20022L, 99999L, -1L}) {
        try {
            LoadResString(id);
            ADD_FAILURE() << id << " was found";
        } catch (const VBError& e) {
            EXPECT_EQ(e.Number, 326);
            EXPECT_NE(e.Description.find("'" + std::to_string(id) + "'"), Text::npos);
        }
    }
}

} // namespace
} // namespace tnwk
