// The module the command-line tests instrument: two procedures, one with an
// argument, in LF line ends (the tests turn them into CR LF where they need).
#pragma once

namespace tnwk::testing {

inline constexpr const char* kTwoProcedureModule = "Attribute VB_Name = \"Module1\"\n"
                                                   "Option Explicit\n"
                                                   "\n"
                                                   "Public Sub A(ByVal n As Long)\n"
                                                   "    Beep\n"
                                                   "End Sub\n"
                                                   "\n"
                                                   "Public Sub B()\n"
                                                   "    Beep\n"
                                                   "End Sub\n";

} // namespace tnwk::testing
