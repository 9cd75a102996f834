// The project-file reader on arbitrary bytes: as a project (.vbp), as a group
// (.vbg) and as a component file (header, designer block, attributes, code).
// Properties: no crash, no hang; a bad file is an error (VBError) naming it;
// what loads is written back byte for byte when nothing was edited.
#include "FuzzSupport.h"

#include "host/Workspace.h"
#include "host/SourceFile.h"
#include "shell/runtime/Err.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const unsigned mode = data[0] % 3;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        if (mode == 2) {
            const tnwk::host::SourceFile f = tnwk::host::SourceFile::Parse(bytes, "Fuzz.frm");
            if (f.Serialize() != bytes) std::abort();
            f.AttributeName();
            f.DesignerClass();
            f.DesignerName();
            return 0;
        }
        const auto file = tnwk::fuzz::WriteScratch(mode == 0 ? "Fuzz.vbp" : "Fuzz.vbg", bytes);
        auto ws = tnwk::host::Workspace::Open(file);
        if (!ws->Changes().empty()) std::abort(); // nothing edited, nothing to write
        for (const auto& p : ws->Projects()) {
            p->Name();
            for (const auto& c : p->Components())
                if (auto m = c->CodeModule()) m->Lines(1, m->CountOfLines());
        }
    } catch (const tnwk::VBError&) {
    }
    return 0;
}
