#pragma once

#include <QByteArray>
#include <QString>

namespace platform {
class Table;
}

namespace launcher {

// Whether a table may have changed since the last look, so that the catch-up after an
// option reads a table again only then. It asks the engine for the table's change stamp;
// a storage that cannot tell (a database server) may always have changed.
class TableChangeCheck final
{
public:
    // True at the first look, for another table, and whenever the stamp moved or is empty.
    bool mayHaveChanged(const platform::Table &table);

private:
    QString m_table;    // the folder and file texts of the table last looked at
    QByteArray m_stamp; // its change stamp then
};

} // namespace launcher
