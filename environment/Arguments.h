// The command line of tnwk-ide:
//   tnwk-ide [--codepage NAME] [PROJECT.vbp | GROUP.vbg]
// "--code-page" is taken as well (and NAME after "=" in either), so that the
// spelling of tnwk works here and the other way round.
#pragma once

#include <QString>
#include <QStringList>

namespace tnwk::ide {

struct Arguments {
    QString Project;
    QString CodePage = "windows-1252";
    bool Help = false;
    // Empty when the line is good; else what is wrong with it.
    QString Error;
};

// args without the program's name.
Arguments ParseArguments(const QStringList& args);

inline constexpr const char* kUsage = "usage: tnwk-ide [--codepage NAME] [PROJECT.vbp | GROUP.vbg]";

} // namespace tnwk::ide
