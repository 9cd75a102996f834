// The text that the generator writes into the user's code modules.
//
// This is a file format: the inserter writes it, finds it again by its marker
// search keys and removes it; the procedure model recognises a procedure that
// carries it; the statistics count such procedures; the user's program calls
// the support form through it. Every piece below is fixed character for
// character.
//
//   entry block (after the header's last line)        handler block (before End)
//     M1                                                 M3
//     S                                                  S
//     T On Error Goto ErrorHandlerEx                     H (ErrorHandlerText)
//     T Dim ErrMnCallEx As clsErrMnCall      (call stack) S
//     T Set ErrMnCallEx = frmErrMn.EnterCall("C![D]")     M4
//     S
//     M2
//
// The call stack's entry is held by a local object of the support class
// clsErrMnCall: VB releases it whichever way the procedure is left (its end,
// an Exit statement of the user's, an error passed to the caller), and its
// Class_Terminate cuts the stack back to the depth it had before the entry.
// Code written before this scheme pushed with "Call frmErrMn.AddCall(...)"
// and popped with "Call frmErrMn.RemoveLastCall()" in the handler block;
// removal deletes the blocks by their markers, so it takes either text.
//
// Readers never look for a whole marker line, only for its search key (the
// marker word in double angle brackets), so a hand-edited warning text does
// not stop removal.
#pragma once

#include "shell/runtime/Collection.h"

#include <string_view>
#include <vector>

namespace tnwk {

enum class Marker { BeginOnError, EndOnError, BeginErrorHandler, EndErrorHandler };

// "<<BEGIN_ONERROR_INS_LOC>>" and its three siblings.
Text MarkerSearchKey(Marker m);
// The marker line: "'", the marker word, ">> " and the warning of string-table
// entry 20003 (begin markers) or 20004 (end markers).
Text MarkerLine(Marker m);
// "'" followed by 80 "-".
Text SeparatorLine();

inline constexpr std::string_view kSupportFormName = "frmErrMn";
// The support class whose objects hold the call stack's entries, and the
// local variable of the entry block that holds one.
inline constexpr std::string_view kCallGuardClassName = "clsErrMnCall";
inline constexpr std::string_view kCallGuardVariable = "ErrMnCallEx";
inline constexpr std::string_view kHandlerLabel = "ErrorHandlerEx:";
// 22 characters, ending in one blank.
inline constexpr std::string_view kCommentOutPrefix = "'--TNWK_COMMENTED_OUT ";

// The entry block's lines, top to bottom (5, or 7 with the call stack).
// component is C, displayName is D of the format; tab is the indent unit.
std::vector<Text> EntryBlockLines(const Text& component, const Text& displayName, bool useCallStack,
                                  const Text& tab);

// The handler text H, one line per item, 10 to 14 lines. arguments and
// variables are the names to dump (empty when their option is off).
struct HandlerTextInput {
    Text Component;   // C
    Text DisplayName; // D, the procedure's FormatedName
    Text ExitString;  // X
    const Collection* Arguments = nullptr;
    const Collection* Variables = nullptr;
    Text Tab; // T
};
std::vector<Text> ErrorHandlerTextLines(const HandlerTextInput& in);

// "\"a\" , \"b\"": each name quoted, separated by blank, comma, blank.
Text NamesList(const Collection& names);
// "a , b": the names themselves, so that the values are passed.
Text ValuesList(const Collection& names);

// A numbered line: the number, ":" and the line as it stood.
Text NumberedLine(long number, std::string_view line);

} // namespace tnwk
