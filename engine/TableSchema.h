#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// Field types of the desktop table engine and how they are stored.
enum class FieldType {
    Text, // up to size characters (cut on write)
    Memo, // text of any length
    Int32,
    Int16, // range-checked on write
    Logical,
    Date, // stored as YYYY-MM-DD
    Money,
    Float,
    Bytes,  // exactly size bytes
    Blob,   // any length
    AutoInc // assigned on insert
};

struct FieldDef
{
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;
    bool required = false;
};

struct IndexDef
{
    QString name; // empty for the primary index
    QStringList fields;
    bool primary = false;
    bool unique = false;
};

// What the set-up program creates: one table file with its fields and indexes.
struct TableSchema
{
    QString fileName; // user.db, cli.DB ...
    QList<FieldDef> fields;
    QList<IndexDef> indexes;
};

} // namespace platform
