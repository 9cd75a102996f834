// The development environment's extensibility object model, as the add-in
// uses it. The add-in's code runs against these interfaces only; host/
// implements them over project files on disk, and the desktop program adds
// its windows and command bars.
//
// Conventions that every implementation keeps:
//  - Lines count from 1 and count visible code lines only (hidden header and
//    member attribute lines are not part of a code module).
//  - Several lines travel as one text joined by CR LF, with no CR LF after the
//    last line.
//  - "None" is an empty pointer.
//  - Failures raise tnwk::VBError: 35 for an unknown procedure name or a kind
//    that the name does not have, 9 for a line or count out of range, 5 for a
//    bad argument.
#pragma once

#include "shell/runtime/Err.h"
#include "shell/runtime/Variant.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace vbide {

using tnwk::Text;

enum vbext_ProcKind : long {
    vbext_pk_Proc = 0, // Sub or Function
    vbext_pk_Let = 1,
    vbext_pk_Set = 2,
    vbext_pk_Get = 3,
};

enum vbext_MemberType : long {
    vbext_mt_Method = 1,   // Sub, Function, Declare statement
    vbext_mt_Property = 2, // once per property name
    vbext_mt_Variable = 3,
    vbext_mt_Event = 4,
    vbext_mt_Const = 5,
};

enum vbext_ComponentType : long {
    vbext_ct_StdModule = 1,
    vbext_ct_ClassModule = 2,
    vbext_ct_MSForm = 3,
    vbext_ct_ResFile = 4,
    vbext_ct_VBForm = 5,
    vbext_ct_VBMDIForm = 6,
    vbext_ct_PropPage = 7,
    vbext_ct_UserControl = 8,
    vbext_ct_DocObject = 9,
    vbext_ct_RelatedDocument = 10,
    vbext_ct_ActiveXDesigner = 11,
};

class CodeModule;
class EngineCodeModule;
class CodePane;
class VBComponent;
class VBProject;

class Window {
public:
    virtual ~Window() = default;
    virtual Text Caption() const = 0;
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void Close() = 0;
};

class Member {
public:
    virtual ~Member() = default;
    virtual Text Name() const = 0;
    virtual vbext_MemberType Type() const = 0;
    // The line of the declaring statement (the first accessor for a property).
    virtual long CodeLocation() const = 0;
};

class Members {
public:
    virtual ~Members() = default;
    virtual long Count() const = 0;
    virtual std::shared_ptr<Member> Item(long index) const = 0; // 1-based; 9 when out of range
};

class CodeModule {
public:
    virtual ~CodeModule() = default;

    // Lines(start, count): the lines joined by CR LF. A count that runs past
    // the end is clamped; start outside 1..CountOfLines+1 or a negative count
    // raises 9.
    virtual Text Lines(long startLine, long count) const = 0;
    virtual long CountOfLines() const = 0;
    virtual long CountOfDeclarationLines() const = 0;

    // Inserts the CR LF-joined lines of text before line (CountOfLines+1 appends).
    virtual void InsertLines(long line, const Text& text) = 0;
    virtual void DeleteLines(long startLine, long count = 1) = 0;
    virtual void ReplaceLine(long line, const Text& text) = 0;

    virtual long ProcStartLine(const Text& procName, vbext_ProcKind kind) const = 0;
    virtual long ProcCountLines(const Text& procName, vbext_ProcKind kind) const = 0;
    virtual long ProcBodyLine(const Text& procName, vbext_ProcKind kind) const = 0;
    // The procedure that holds the line ("" in the declarations); kind is output.
    virtual Text ProcOfLine(long line, vbext_ProcKind& kind) const = 0;

    // Substring search over visible lines; on a hit the four positions are
    // overwritten with it (start column 1-based, end column one past the match).
    virtual bool Find(const Text& target, long& startLine, long& startColumn, long& endLine,
                      long& endColumn, bool wholeWord = false, bool matchCase = false,
                      bool patternSearch = false) const = 0;

    virtual std::shared_ptr<vbide::CodePane> CodePane() = 0;
    virtual std::shared_ptr<VBComponent> Parent() const = 0;
    virtual std::shared_ptr<vbide::Members> Members() const = 0;

    // The module as EngineCodeModule, when its host implements that; null
    // otherwise. A virtual call rather than a dynamic_cast, which the engine
    // would otherwise pay on every question it asks of a procedure.
    virtual EngineCodeModule* AsEngine() { return nullptr; }
};

// What the engine asks of a code module beyond the environment's object
// model: a host implements it beside CodeModule, every member of it, and the
// engine asks for it (Engine) where it needs it.
class EngineCodeModule : public CodeModule {
public:
    EngineCodeModule* AsEngine() final { return this; }

    // A number that changes with every edit of the module's text and that no
    // other text has had, so that an answer worked out from the text can be
    // kept while it stays; 0 when the host cannot tell, and then nothing may
    // be kept.
    virtual unsigned long long TextVersion() const = 0;

    // The lines Lines(start, count) joins, one call each with the line's
    // number and text, which is valid only during the call (and must not be
    // edited from it).
    virtual void ForEachLine(long startLine, long count,
                             const std::function<void(long, std::string_view)>& visit) const = 0;

    // Whether ProcBodyLine(procName, kind) would answer rather than raise.
    virtual bool HasProc(const Text& procName, vbext_ProcKind kind) const = 0;

    // The last line of a procedure's declaration. Normally the header's last
    // physical line; when one procedure has alternative headers under
    // #If/#Else (each followed by the same body), it is the line of the
    // #End If after the last of them, and ProcBodyLine is the first header.
    // Raises 35 like ProcBodyLine.
    virtual long ProcDeclarationEndLine(const Text& procName, vbext_ProcKind kind) const = 0;

    // How many procedures of this name and kind the module holds. More than
    // one only where complete variants of a procedure stand in the branches
    // of an #If block; the other procedure operations then answer for the
    // first.
    virtual long ProcCount(const Text& procName, vbext_ProcKind kind) const = 0;

    // For each code line (index 1 to CountOfLines; index 0 unused) the line
    // it would have in the component's file if it were saved now, as an
    // editor numbers the file's lines.
    virtual std::vector<long> FileLinesOfCode() const = 0;

    // The module's code as it is now, which Restore puts back, so that edits
    // made since can be undone at once (a walk of the code on another thread
    // whose errors are to be reported in order, by walking it again). Null
    // when the code cannot be kept.
    virtual std::shared_ptr<const void> Checkpoint() = 0;
    // Puts back the code as Checkpoint of this module took it. Raises 5 for
    // a null point or one of another module.
    virtual void Restore(const std::shared_ptr<const void>& point) = 0;
};

// The engine's view of a code module; raises 438 (the object does not
// support the property or method) when its host does not implement it.
inline EngineCodeModule& Engine(CodeModule& module) {
    EngineCodeModule* engine = module.AsEngine();
    if (!engine) tnwk::RaiseError(438);
    return *engine;
}
inline const EngineCodeModule& Engine(const CodeModule& module) {
    return Engine(const_cast<CodeModule&>(module));
}

class CodePane {
public:
    virtual ~CodePane() = default;
    virtual std::shared_ptr<vbide::CodeModule> CodeModule() const = 0;
    virtual std::shared_ptr<vbide::Window> Window() = 0;
    virtual void GetSelection(long& startLine, long& startColumn, long& endLine,
                              long& endColumn) const = 0;
    // A front end (the terminal's --at, the desktop's editor) places the cursor.
    virtual void SetSelection(long startLine, long startColumn, long endLine, long endColumn) = 0;
};

class VBComponent {
public:
    virtual ~VBComponent() = default;
    virtual Text Name() const = 0;
    virtual void SetName(const Text& name) = 0;
    virtual vbext_ComponentType Type() const = 0;
    // None for components without code (resource files, related documents).
    virtual std::shared_ptr<vbide::CodeModule> CodeModule() = 0;
    // The designer window; raises 5 for components without a designer.
    virtual std::shared_ptr<vbide::Window> DesignerWindow() = 0;
    // The path of the component's file (index 1; a binary sidecar is not
    // asked for); "" for a component not saved yet, or a host without files.
    virtual Text FileNames(short index) const {
        (void)index;
        return {};
    }
};

class VBComponents {
public:
    virtual ~VBComponents() = default;
    virtual long Count() const = 0;
    virtual std::shared_ptr<VBComponent> Item(long index) const = 0; // 1-based
    virtual std::shared_ptr<VBComponent> AddFile(const Text& path) = 0;
};

class VBProject {
public:
    virtual ~VBProject() = default;
    virtual Text Name() const = 0;
    virtual std::shared_ptr<vbide::VBComponents> VBComponents() = 0;
    // Nobody is there to answer a dialog when the program runs: an ActiveX
    // DLL or ActiveX EXE (a server, called by other programs), or a project
    // built for unattended execution. Hosts that cannot tell say false.
    virtual bool RunsUnattended() const { return false; }
    // Builds the project; raises an error when no build is possible or it fails.
    virtual void MakeCompiledFile() = 0;
};

// Command bars, as the connection class uses them.
class CommandBarControl {
public:
    virtual ~CommandBarControl() = default;
    virtual Text Caption() const = 0;
    virtual void SetCaption(const Text& caption) = 0;
    // Takes the picture on the environment's clipboard as the control's face.
    virtual void PasteFace() = 0;
    // The tip shown when the pointer rests on the control (a button without
    // a caption is known by it). Hosts without tips ignore it.
    virtual void SetTooltipText(const Text& tip) { (void)tip; }
    virtual void Delete() = 0;
};

class CommandBarControls {
public:
    virtual ~CommandBarControls() = default;
    virtual long Count() const = 0;
    virtual std::shared_ptr<CommandBarControl> Add(long type) = 0; // 1 = a plain button
};

class CommandBar {
public:
    virtual ~CommandBar() = default;
    virtual Text Name() const = 0;
    virtual std::shared_ptr<CommandBarControls> Controls() = 0;
};

class CommandBars {
public:
    virtual ~CommandBars() = default;
    // By name ("View", "Standard"); raises 5 when there is none.
    virtual std::shared_ptr<CommandBar> Item(const Text& name) = 0;
};

// The click source of one command-bar control. handled and CancelDefault are
// passed by reference, as the environment declares them.
class CommandBarEvents {
public:
    using ClickHandler =
        std::function<void(CommandBarControl& control, bool& handled, bool& cancelDefault)>;
    virtual ~CommandBarEvents() = default;
    virtual void SetClickHandler(ClickHandler handler) = 0;
};

class Events {
public:
    virtual ~Events() = default;
    virtual std::shared_ptr<vbide::CommandBarEvents>
    CommandBarEvents(const std::shared_ptr<CommandBarControl>& control) = 0;
};

class AddIn {
public:
    virtual ~AddIn() = default;
    virtual Text ProgId() const = 0;
};

class Addins {
public:
    virtual ~Addins() = default;
    virtual std::shared_ptr<AddIn> Item(const Text& progId) = 0;
};

// What a tool window hosts: the document object the environment created from a ProgID.
class UserDocument {
public:
    virtual ~UserDocument() = default;
};

class Windows {
public:
    virtual ~Windows() = default;
    virtual std::shared_ptr<Window> CreateToolWindow(const std::shared_ptr<AddIn>& addIn,
                                                     const Text& progId, const Text& caption,
                                                     const Text& positionGuid,
                                                     std::shared_ptr<UserDocument>& docObj) = 0;
};

class VBE {
public:
    virtual ~VBE() = default;
    virtual std::shared_ptr<VBProject> ActiveVBProject() = 0;
    virtual std::shared_ptr<vbide::CodePane> ActiveCodePane() = 0;
    virtual std::shared_ptr<VBComponent> SelectedVBComponent() = 0;
    virtual std::shared_ptr<vbide::CommandBars> CommandBars() = 0;
    virtual std::shared_ptr<vbide::Events> Events() = 0;
    virtual std::shared_ptr<vbide::Addins> Addins() = 0;
    virtual std::shared_ptr<vbide::Windows> Windows() = 0;
};

} // namespace vbide
