/*
 * Builds one ProcedureRow for each procedure kind of each method or property member in a project,
 * walking components by index and the members within each. ForEachComponentsProcedures drives the
 * walk: one clsProc per component is pointed at each qualifying member, and RowOf runs once for
 * the kind SetThis picks and once more for each kind NextType moves to. RowOf reads the
 * procedure's facts, then adds arguments and variables only when its kind, body and End line allow
 * it. ListProcedures joins the per-component rows into one vector.
 */
#include "analysis/ProcedureList.h"

#include "analysis/clsProc.h"
#include "shell/runtime/Err.h"

#include <iterator>

namespace tnwk {

namespace {

// Each entry becomes text, in collection order.
std::vector<Text> Texts(const Collection& list) {
    std::vector<Text> out;
    for (const Variant& v : list)
        out.push_back(v.ToText());
    return out;
}

ProcedureRow RowOf(const vbide::VBComponent& component, clsProc& proc) {
    ProcedureRow row;
    row.Component = component.Name();
    row.Member = proc.This()->Name();
    row.FormatedName = proc.FormatedName();
    row.PrototypeLine = proc.PrototypeLine();
    row.BeginLine = proc.BeginLine();
    row.IsBodedProc = proc.IsBodedProc();
    // Without a basic kind there is no End statement to look for.
    if (proc.ProcKindBasic() != 0) {
        row.EndProcLine = proc.EndProcLine();
        row.IsExpandedProc = proc.IsExpandedProc();
        row.HasGotoHell = proc.HasGotoHell();
        row.HasErrorHandler = proc.HasErrorHandler();
        row.HasHiddenErrorHandler = proc.HasHiddenErrorHandler();
    }
    // A Declare or Event statement ends with its declaration.
    if (!row.IsBodedProc) row.EndProcLine = row.BeginLine;
    bool unknownTypes = false;
    // Arguments are read only for a procedure with a body and a basic kind; otherwise the row's
    // Arguments stays empty.
    if (row.IsBodedProc && proc.ProcKindBasic() != 0) {
        proc.UpdateArguments(unknownTypes);
        row.Arguments = Texts(proc.Arguments());
    }
    // Without an End statement there is no body to scan (and the host would
    // refuse the line request).
    if (row.IsBodedProc && row.IsExpandedProc && row.EndProcLine != 0) {
        proc.UpdateVariables(unknownTypes);
        row.Variables = Texts(proc.Variables());
    }
    return row;
}

} // namespace

void ForEachComponentsProcedures(
    vbide::VBProject& project,
    const std::function<void(vbide::VBComponent&, std::vector<ProcedureRow>&)>& listed) {
    // Components, like members below, are indexed from 1 through Count.
    const auto components = project.VBComponents();
    const long componentCount = components->Count();
    for (long i = 1; i <= componentCount; ++i) {
        const auto component = components->Item(i);
        const auto code = component->CodeModule();
        // A component without a code module gets no rows and is never passed to listed.
        if (!code) continue;
        std::vector<ProcedureRow> rows;
        const Text file = component->FileNames(1);
        // The label given is the component's first file name, or its name when that is empty.
        NamingOutOfMemory(file.empty() ? component->Name() : file, [&] {
            const auto members = code->Members();
            const long memberCount = members->Count();
            // One clsProc serves every member of the component; Code and This are set again before
            // each member.
            clsProc proc;
            for (long j = 1; j <= memberCount; ++j) {
                const auto member = members->Item(j);
                const auto type = member->Type();
                // Only method and property members can hold procedures; any other member type is
                // skipped.
                if (type != vbide::vbext_mt_Method && type != vbide::vbext_mt_Property) continue;
                bool anyKind = false;
                // Kinds 0 through 3 are tried, stopping at the first one found; a member with none
                // of them gives no row.
                for (long k = 0; k <= 3 && !anyKind; ++k)
                    anyKind = ThereIsProcOfKind(*member, *code, k);
                if (!anyKind) continue;
                proc.Code = code;
                proc.SetThis(member);
                // The first row is for the kind SetThis chose; each true NextType adds one more
                // row, so a property with Get and Let gives two rows.
                do {
                    rows.push_back(RowOf(*component, proc));
                } while (proc.NextType());
            }
        });
        // The rows go by non-const reference, so listed may move them out.
        listed(*component, rows);
    }
}

std::vector<ProcedureRow> ListProcedures(vbide::VBProject& project,
                                         const std::function<void(vbide::VBComponent&)>& listed) {
    std::vector<ProcedureRow> all;
    ForEachComponentsProcedures(
        project, [&](vbide::VBComponent& component, std::vector<ProcedureRow>& rows) {
            // Moving keeps the strings and vectors from being copied; the component's rows are
            // left moved-from.
            all.insert(all.end(), std::make_move_iterator(rows.begin()),
                       std::make_move_iterator(rows.end()));
            // listed is optional; an empty function is not called.
            if (listed) listed(component);
        });
    return all;
}

} // namespace tnwk
