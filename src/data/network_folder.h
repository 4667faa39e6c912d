#pragma once

#include <QString>

// SQLite's locking cannot be relied on over a network filesystem: two computers writing one base
// there can damage it. The kind of network filesystem a folder is on ("NFS", "SMB/CIFS", ...),
// found with statfs; empty for a local one or one that cannot be looked at.
QString Network_Filesystem(const QString& folder);

// The same from statfs's filesystem type number.
QString Network_Filesystem_Of_Type(unsigned long type);
