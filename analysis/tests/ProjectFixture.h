// A small real project on disk, loaded through the host, for the procedure
// model's tests. The support form is scripted (SupportFormFixture), so a
// report from an error trap is recorded instead of shown.
#pragma once

#include "host/Workspace.h"
#include "testing/SupportFormFixture.h"

#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace tnwk::testing {

// Joins lines with CR LF, without one at the end.
inline std::string Lines(std::initializer_list<std::string> lines) {
    std::string out;
    for (const std::string& l : lines) {
        if (!out.empty()) out += "\r\n";
        out += l;
    }
    return out;
}

class ProjectFixture : public SupportFormFixture {
protected:
    struct Module {
        std::string Name;
        std::string Body; // the code module's lines, CR LF-joined
        bool IsClass = true;
    };

    // Writes the modules and a project file listing them, and loads it.
    void LoadProject(const std::vector<Module>& modules) {
        const std::filesystem::path folder = dir_.Path() / "project";
        std::filesystem::create_directories(folder);
        std::string vbp = "Type=Exe\r\n";
        for (const Module& m : modules) {
            std::string text;
            const std::string file = m.Name + (m.IsClass ? ".cls" : ".bas");
            if (m.IsClass) {
                text = "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n";
                vbp += "Class=" + m.Name + "; " + file + "\r\n";
            } else {
                vbp += "Module=" + m.Name + "; " + file + "\r\n";
            }
            text += "Attribute VB_Name = \"" + m.Name + "\"\r\n" + m.Body + "\r\n";
            Write(folder / file, text);
        }
        vbp += "Name=\"Fixture\"\r\n";
        Write(folder / "Fixture.vbp", vbp);
        workspace_ = host::Workspace::Open(folder / "Fixture.vbp");
    }

    // One class module "Class1" holding the lines.
    std::shared_ptr<vbide::CodeModule> LoadModule(const std::string& body) {
        LoadProject({{"Class1", body}});
        return Code(1);
    }

    std::shared_ptr<vbide::VBProject> Project() { return workspace_->VBE()->ActiveVBProject(); }

    std::shared_ptr<vbide::CodeModule> Code(long component) {
        return Project()->VBComponents()->Item(component)->CodeModule();
    }

    std::shared_ptr<vbide::Member> MemberNamed(const vbide::CodeModule& code,
                                               const std::string& name) {
        const auto members = code.Members();
        for (long i = 1; i <= members->Count(); ++i) {
            if (members->Item(i)->Name() == name) return members->Item(i);
        }
        ADD_FAILURE() << "no member " << name;
        return nullptr;
    }

    std::unique_ptr<host::Workspace> workspace_;

private:
    static void Write(const std::filesystem::path& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
};

} // namespace tnwk::testing
