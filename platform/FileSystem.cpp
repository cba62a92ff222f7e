/*
 * Finds the type number of the file system under a path with statfs() and looks it up in a fixed
 * table of network kinds; the 0 of a failed call matches no row, so an unknown file system gets
 * the same empty name as a local one.
 */
#include "FileSystem.h"

#include <QFile>

#include <sys/vfs.h>

namespace platform {

quint64 fileSystemType(const QString &path)
{
    struct statfs info = {};
    if (::statfs(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return quint64(info.f_type);
}

QString networkFileSystemName(quint64 type)
{
    // Magic numbers of linux/magic.h and of the file systems' own sources.
    struct Kind
    {
        quint64 type;
        const char *name;
    };
    // Types must be unique, names need not be: SMB/CIFS has three rows.
    static const Kind kinds[] = {
        {0x6969, "NFS"},          {0x517B, "SMB/CIFS"},   {0xFF534D42, "SMB/CIFS"},
        {0xFE534D42, "SMB/CIFS"}, {0x65735546, "FUSE"},   {0x564C, "NCP"},
        {0x5346414F, "AFS"},      {0x6B414653, "AFS"},    {0x73757245, "Coda"},
        {0x01021997, "9P"},       {0x00C36400, "Ceph"},   {0x01161970, "GFS2"},
        {0x7461636F, "OCFS2"},    {0x0BD00BD0, "Lustre"}, {0x47504653, "GPFS"},
    };
    for (const Kind &k : kinds)
        if (k.type == type)
            return QString::fromLatin1(k.name);
    return {};
}

} // namespace platform
