#pragma once

#include <QString>

namespace Engine {

// Copies a database file into target_path with the engine's online backup: the copy holds the
// file's last committed state, read in one go while the program's own connections and other
// programs keep the file open; a write that another program is committing is waited for up to
// the busy timeout. The copy is checked with the engine's integrity check before it counts.
// Throws clsError (20005 when the base stayed locked); a copy left unfinished is removed.
// An existing target_path is refused and left as it is.
void Copy_Base(const QString& source_path, const QString& target_path);

}
