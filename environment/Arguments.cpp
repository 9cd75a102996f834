/*
 * Turns the command line into Arguments in one pass: help flags, the code-page option in either
 * spelling with its name as the next word or after "=", and at most one project path. The first
 * fault ends the pass with Error set and the rest unread.
 */
#include "environment/Arguments.h"

namespace tnwk::ide {

Arguments ParseArguments(const QStringList& args) {
    Arguments out;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == "--help" || a == "-h") {
            out.Help = true;
            continue;
        }
        bool matched = false;
        for (const char* name : {"--codepage", "--code-page"}) {
            const QString option = QString::fromLatin1(name);
            if (a == option) {
                if (i + 1 >= args.size()) {
                    out.Error = option + " needs the name of a code page";
                    return out;
                }
                out.CodePage = args[++i];
                matched = true;
            } else if (a.startsWith(option + "=")) {
                out.CodePage = a.mid(option.size() + 1);
                matched = true;
            }
        }
        if (matched) {
            // Catches "--codepage=" with nothing after the "=".
            if (out.CodePage.isEmpty()) {
                out.Error = "the code page has no name";
                return out;
            }
            continue;
        }
        // A second bare word or any unknown dash option is an error; e.g. "a.vbp b.vbp" fails on
        // "b.vbp".
        if (a.startsWith('-') || !out.Project.isEmpty()) {
            out.Error = "unexpected argument " + a;
            return out;
        }
        out.Project = a;
    }
    return out;
}

} // namespace tnwk::ide
