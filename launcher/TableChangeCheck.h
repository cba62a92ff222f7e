#pragma once

#include <QByteArray>
#include <QString>

#include <ctime>
#include <sys/types.h>

namespace platform {
class Table;
}

namespace launcher {

// Whether a table's file may have changed since the last look, so that the catch-up after
// an option reads a table again only then. A table on a database server has no file to
// look at: it may always have changed.
class TableChangeCheck final
{
public:
    // True at the first look; when the file's identity, size or times differ from the last
    // look; and while the last look came so soon after a write that a second write could
    // have left the same times (file times move in coarse steps).
    bool mayHaveChanged(const platform::Table &table);

private:
    QString m_table;   // the folder and file texts of the table last looked at
    QByteArray m_path; // its native path, empty for a table on a server
    bool m_known = false;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    off_t m_size = 0;
    timespec m_modified{}, m_changed{};
};

} // namespace launcher
