// One component source file (.bas .cls .frm .ctl .pag .dob .dsr) split into
// its hidden header (VERSION, Object= lines, the designer Begin...End tree or
// the class's BEGIN...END block, module Attribute lines) and its code module.
#pragma once

#include "host/ModuleText.h"
#include "host/TextLines.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tnwk::host {

class SourceFile {
public:
    // Raises VBError 321 naming `displayName` and the line when the header is
    // malformed (a designer block without its End).
    static SourceFile Parse(std::string_view bytes, const std::string& displayName);
    // The same, keeping `bytes`: the code's lines are views into them.
    static SourceFile Parse(std::shared_ptr<const std::string> bytes,
                            const std::string& displayName);

    // The file's header alone, its code left out: for the names and the
    // designer's class, without the cost of the code. Raises as Parse does.
    static SourceFile ParseHeader(std::string_view bytes, const std::string& displayName);

    std::string Serialize() const;
    // Serialize's bytes, shared with the code, which moves its lines into
    // them (the text of edited lines is freed). When they equal `unchanged`,
    // that is what the code moves into and what is returned.
    std::shared_ptr<const std::string>
    SerializeShared(const std::shared_ptr<const std::string>& unchanged = nullptr);
    // For each code line (from 1) the line it has in the file Serialize writes.
    std::vector<long> FileLinesOfCode() const {
        return code_.FileLines(static_cast<long>(header_.size()) + 1);
    }

    ModuleText& Code() { return code_; }
    const ModuleText& Code() const { return code_; }

    // The value of "Attribute VB_Name", "" when there is none.
    std::string AttributeName() const;
    // The designer's class and name from its Begin line ("VB.Form", "frmMain");
    // empty when the file has no designer block.
    std::string DesignerClass() const;
    std::string DesignerName() const;
    // Renames: the VB_Name attribute and the designer Begin line.
    void SetName(std::string_view name);
    // Replaces a sidecar file name referenced by the designer block ("a.frx" -> "b.frx").
    void RenameSidecarReferences(std::string_view oldName, std::string_view newName);

private:
    // Parse, whose running out of memory is reported naming the file.
    static SourceFile ParseNamed(std::shared_ptr<const std::string> bytes,
                                 const std::string& displayName);
    // The ending header line i is written with.
    Eol HeaderEnding(size_t i) const;
    size_t HeaderSize() const;

    std::vector<RawLine> header_;
    long designerBegin_ = -1; // index of the designer Begin line in header_
    ModuleText code_;
    // The whole file as Serialize would write it while the code's version is
    // `wholeVersion_` and the header is untouched; null when unknown.
    std::shared_ptr<const std::string> whole_;
    unsigned long long wholeVersion_ = 0;
};

// The first word of a line (identifier characters after leading blanks).
std::string_view FirstWord(std::string_view line);

} // namespace tnwk::host
