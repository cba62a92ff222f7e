#pragma once

#include "Importer.h"
#include "IsolatedTable.h"

#include "engine/Table.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <functional>

namespace importing {

// A value as the report shows it.
QString valueText(const QVariant &value);

// One new folder's tables on one engine connection, filled from the old table files.
class FolderWriter final
{
public:
    // `locatorKey` is the key of the users' password locators, for the common folder.
    FolderWriter(const QString &folder, QByteArray locatorKey);

    // A reason to leave a row out, given the value of one field; empty to keep it.
    struct RowCheck
    {
        QString field;
        std::function<QString(const QVariant &value)> reason;
    };

    // Copies the rows of `source` into `schema`'s table, in one transaction: a file that
    // fails half-way leaves its table empty. A row that cannot be kept as it is (an empty
    // required field, a key seen before) is left out and named in `result`. `onRow` sees
    // each row before it is posted.
    void copy(paradox::IsolatedTable &source, const platform::TableSchema &schema,
              TableImport &result, int *passwords, const RowCheck &check,
              const std::function<void(platform::Table &, const QString &clearUser)> &onRow);

    // Free session rows, one per instance that may run at a time.
    void addSessions(int count);

private:
    platform::Database m_database;
    QByteArray m_locatorKey;
};

} // namespace importing
