/*
 * Checks that IsSupportClass matches the name exactly except for letter case, rejecting added,
 * missing or leading-space characters and the empty name.
 */
#include "generator/SupportComponents.h"

#include <gtest/gtest.h>

namespace tnwk {
namespace {

TEST(IsSupportClass, NameComparedWithoutLetterCase) {
    struct Case {
        const char* Name;
        bool Expected;
    };
    const Case cases[] = {
        {"frmErrMn", true},   {"FRMERRMN", true}, {"FrmErrmn", true}, {"frmErrMn1", false},
        {" frmErrMn", false}, {"", false},        {"frmErrM", false},
    };
    // Quoting the name makes empty and space-led cases visible on failure.
    for (const Case& c : cases)
        EXPECT_EQ(IsSupportClass(c.Name), c.Expected) << '"' << c.Name << '"';
}

} // namespace
} // namespace tnwk
