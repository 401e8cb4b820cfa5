#pragma once
// CDataFolder: where the editor's data lies: ../share/tovik from the program's own folder,
// which holds for the installed program (/usr/bin/tovik, /usr/share/tovik) and for the
// build tree (bin/tovik, share/tovik) alike, so the same program runs from either.

#include <QString>

namespace tovik {

class CDataFolder {
public:
    // For a program in `programDir`; the running program's folder when empty.
    static QString Path(const QString& programDir = {});
    // The example projects, one folder each, offered beside the pupil's folders by Open.
    static QString Examples(const QString& programDir = {});
};

} // namespace tovik
