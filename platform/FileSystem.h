#pragma once

#include <QString>

namespace platform {

// The statfs() type of the file system holding the native path `path`; 0 when unknown.
quint64 fileSystemType(const QString &path);

// The kind of network file system a statfs() type is ("NFS", "SMB/CIFS", "FUSE" ...), or
// empty for a file system of this machine. FUSE counts as network: sshfs is the common one.
QString networkFileSystemName(quint64 type);

} // namespace platform
