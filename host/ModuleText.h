// The visible text of one code module and its procedure regions.
//
// A module is the body of a component file: the header (VERSION, designer
// block, module attributes) is not part of it, and member Attribute lines are
// hidden: each rides on the first line of the statement it followed in the
// file and is written back right after that statement's last physical line.
//
// The lines live in regions: region 0 is the declarations section, every
// other region is one procedure (one accessor of a property). Invariants,
// restored after every edit:
//   R1. The regions, in order, hold every visible line exactly once: no gaps,
//       no overlaps. Region 0 always exists (it may be empty).
//   R2. Region 0 ends on the last physical line of the last declarative
//       statement before the first procedure header (all lines when there is
//       no procedure): comment, blank and directive lines after it belong to
//       the first procedure (see EndsDeclarations in ModuleText.cpp).
//   R3. A procedure region runs from the line after the previous region's end
//       through the last line of its End statement; the last region also holds
//       the trailing lines of the module. A procedure without an End ends on
//       its last non-comment statement before the next header.
//   R4. Region boundaries fall on statement boundaries, and every line's
//       lexical state (carry in/out, class) matches its text and the line above.
//   R5. The line-count tree holds each region's line count at its position;
//       each region's Pos is its index; byName_ maps each procedure's folded
//       name and kind to its region.
// An edit inside one procedure's body touches only that region (cost linear in
// the region, O(log n) for the tree); an edit that changes structure (adds or
// removes a header or End, or moves the end of the declarations) re-parses the
// touched regions and their neighbours.
#pragma once

#include "host/LineCountTree.h"
#include "host/Statement.h"
#include "host/TextLines.h"
#include "host/TextSearch.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tnwk::host {

// One visible line. Its text lives in the module's storage (the file's bytes
// as loaded, or the text an edit gave it), so that a line costs a few bytes
// beside its text rather than a heap string of its own.
//
// A module holds one of these for every line it has, so it is kept to 16
// bytes (a million lines: 16 MB) by packing the small fields into one word.
struct CodeLine {
    // The most hidden texts a module can hold (FromBody raises beyond).
    static constexpr std::uint32_t kMaxHidden = (1u << 20) - 1;

    const char* Data = "";
    std::uint32_t Size = 0;
    // Hidden Attribute lines, with their endings, that follow the statement
    // starting on this line: 1 + their index in the module's hidden texts, 0
    // for none.
    std::uint32_t Hidden : 20 = 0;
    Eol Ending : 2 = Eol::CRLF;
    Carry In : 2 = Carry::None;  // what the line above carried into this one
    Carry Out : 2 = Carry::None; // what this line carries into the next one
    StmtClass Class : 3 = StmtClass::Blank;
    DirectiveKind Directive : 3 = DirectiveKind::None;

    std::string_view Text() const { return {Data, Size}; }
};
#if !defined(_WIN32) // the Windows layout of bit-fields does not pack different types
static_assert(sizeof(CodeLine) == 16);
#endif

struct ProcRange {
    long Start = 0;          // first line of the region
    long Body = 0;           // the header's first line
    long Count = 0;          // lines in the region
    long DeclarationEnd = 0; // last line of the declaration (the #End If of alternative headers)
};

struct MemberInfo {
    std::string Name;
    vbide::vbext_MemberType Type = vbide::vbext_mt_Method;
    vbide::vbext_ProcKind Kind = vbide::vbext_pk_Proc; // first kind found, for procedures
    long Line = 0; // where the declaration stood when the list was made
};

// What a scan of statements works in: the code of the statement at hand and
// its tokens, kept from statement to statement so that their storage is
// reused.
struct StatementScratch {
    std::string Code;
    StatementTokens Tokens;
};

class ModuleText {
public:
    ModuleText();
    ~ModuleText();
    ModuleText(ModuleText&&) noexcept;
    ModuleText& operator=(ModuleText&&) noexcept;

    // Builds the module from the body lines of a component file, views into
    // `bytes`, which the module keeps; Attribute lines among them are hidden
    // and anchored.
    static ModuleText FromBody(std::shared_ptr<const std::string> bytes,
                               const std::vector<LineView>& body, Eol dominant);

    // Moves the lines' texts into `bytes`, which holds the body as AppendTo
    // writes it from `offset` on (a file just serialised), and frees the
    // storage of edited texts: the file's bytes and the module share one copy.
    void Rebase(std::shared_ptr<const std::string> bytes, size_t offset);

    void SetLeadBytes(const LeadByteTable& table) { lead_ = table; }
    const LeadByteTable& LeadBytes() const { return lead_; }
    Eol DominantEnding() const { return dominant_; }

    long CountOfLines() const { return counts_.Total(); }
    long CountOfDeclarationLines() const;

    // 1-based; the line must exist (1..CountOfLines).
    std::string_view Line(long line) const;
    // The lines joined by CR LF. Raises 9 for a start outside 1..CountOfLines+1
    // or a negative count; a count past the end is clamped.
    std::string Lines(long start, long count) const;
    // Each of those lines in turn, as views valid during the call.
    void ForEachLine(long start, long count,
                     const std::function<void(long, std::string_view)>& visit) const;

    void InsertLines(long line, std::string_view text);
    void DeleteLines(long start, long count);
    void ReplaceLine(long line, std::string_view text);

    // A procedure's region by name (ASCII case folded) and kind. For kind 0 a
    // Declare statement answers with its own statement. nullopt when none.
    std::optional<ProcRange> FindProc(std::string_view name, vbide::vbext_ProcKind kind) const;
    // How many procedure regions have this name and kind (FindProc answers
    // for the first); Declare statements are not counted.
    long CountProcs(std::string_view name, vbide::vbext_ProcKind kind) const;
    // The procedure whose region holds the line; "" in the declarations.
    std::string ProcOfLine(long line, vbide::vbext_ProcKind& kind) const;

    // The object model's Find, with its argument conventions (0 and -1 bounds).
    bool Find(std::string_view target, long& startLine, long& startColumn, long& endLine,
              long& endColumn, bool wholeWord, bool matchCase, bool patternSearch) const;

    // Members in the order of their declarations. Made afresh at each call:
    // a list kept for every module (a project's member count asks each one)
    // would stay in memory until the module changes.
    std::vector<MemberInfo> Members() const;
    // The declaration line of a member now (procedures follow edits).
    long MemberLocation(const MemberInfo& m) const;

    // The body as it goes into the file: visible lines, hidden lines in place.
    void AppendTo(std::string& out) const;
    // For each code line (index 1..CountOfLines; index 0 unused) the line it
    // has in the file that AppendTo writes, the body starting at `firstLine`:
    // the hidden lines written between take their places.
    std::vector<long> FileLines(long firstLine) const;
    // Every edit changes it, to a number no other text of the process has had
    // (never 0): what was worked out from one version holds while it stays.
    unsigned long long Version() const { return editVersion_; }
    // Raised by an edit that re-parses regions; an edit inside one procedure's
    // body (the common case, and the cheap one) leaves it.
    unsigned long long StructureVersion() const { return structureVersion_; }

    // Verifies R1..R5; raises std::logic_error on a violation. Built with
    // TNWK_CHECK_INVARIANTS (Debug builds, the fuzz targets), edits end with
    // it (see Edit).
    void CheckInvariants() const;

    struct Region;

private:
    static unsigned long long NewVersion();
    std::optional<ProcRange> LookupProc(std::string_view name, vbide::vbext_ProcKind kind) const;
    // Lines and ForEachLine: each line of the range with its number.
    template <class Visit> void VisitLines(long start, long count, Visit&& visit) const;
    struct Located {
        Region* region;
        size_t index;
    };
    Located At(long line) const;
    long StartOf(const Region& r) const;
    Carry CarryBefore(size_t pos) const;
    const Region* Lookup(std::string_view key, vbide::vbext_ProcKind kind) const;

    void Edit(long line, long deleteCount, const std::vector<std::string_view>& texts,
              bool replace);
    bool EditInRegion(Region& r, size_t index, size_t deleteCount,
                      const std::vector<std::string_view>& texts, bool replace,
                      bool endedWithoutEol);
    // A copy of `text` in the module's storage, alive as long as the module.
    const char* Keep(std::string_view text);
    void Rebuild(size_t lo, size_t hi);
    void IndexRegion(Region& r);
    void UnindexRegion(const Region& r);
    void RebuildPositions(size_t from);

    struct DeclScan;
    const DeclScan& Declarations() const;

    // The text of the lines: the file's bytes, and chunks that hold the texts
    // edits gave; hidden Attribute lines apart (they are few).
    std::shared_ptr<const std::string> bytes_;
    std::vector<std::unique_ptr<char[]>> chunks_;
    char* chunkNext_ = nullptr;
    size_t chunkLeft_ = 0, chunkBytes_ = 0;
    std::vector<std::string> hidden_;
    // The lines of the text an insert or a replace was given (views into it),
    // kept between edits for its storage.
    std::vector<std::string_view> pieces_;

    std::vector<std::unique_ptr<Region>> regions_;
    LineCountTree counts_;
    std::unordered_multimap<std::string, Region*> byName_;
    Eol dominant_ = Eol::CRLF;
    LeadByteTable lead_{};
    unsigned long long editVersion_ = NewVersion();
    unsigned long long structureVersion_ = 0;
    // Edits since CheckInvariants last ran after one (TNWK_CHECK_INVARIANTS).
    unsigned long editsUnchecked_ = 0;
    unsigned long long declVersion_ = 0;
    // FindProc's last question and answer, valid for the version it names.
    struct FoundProc {
        unsigned long long Version = 0;
        vbide::vbext_ProcKind Kind = vbide::vbext_pk_Proc;
        std::string Name;
        std::optional<ProcRange> Range;
    };
    mutable FoundProc lastFound_;
    mutable std::unique_ptr<DeclScan> decl_;
    // What an edit classifies its statements in, kept between edits.
    StatementScratch statementScratch_;
};

} // namespace tnwk::host
