#include "data/network_folder.h"

#include <QFile>

#include <sys/vfs.h>

QString Network_Filesystem_Of_Type(unsigned long type)
{
    // The magic numbers of linux/magic.h and of the filesystems' own sources.
    switch (type) {
    case 0x6969: return QStringLiteral("NFS");
    case 0x517B:
    case 0xFF534D42:
    case 0xFE534D42: return QStringLiteral("SMB/CIFS");
    // sshfs and every other filesystem in user space.
    case 0x65735546: return QStringLiteral("FUSE (sshfs и др.)");
    case 0x01021997: return QStringLiteral("9P");
    case 0x00C36400: return QStringLiteral("Ceph");
    case 0x5346414F: return QStringLiteral("AFS");
    case 0x73757245: return QStringLiteral("Coda");
    case 0x564C: return QStringLiteral("NCP");
    default: return {};
    }
}

QString Network_Filesystem(const QString& folder)
{
    struct statfs info = {};
    if (statfs(QFile::encodeName(folder).constData(), &info) != 0)
        return {};
    return Network_Filesystem_Of_Type(static_cast<unsigned long>(static_cast<unsigned int>(info.f_type)));
}
