#pragma once

#include "platform/Error.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

// Reading the old installation's table files through pxlib. Values come back untranslated:
// texts as their stored bytes (the importer knows their code page), numbers, dates and
// logicals as Qt values, bytes and blobs as bytes; a null field is an invalid QVariant.
namespace paradox {

// A table file that cannot be read; the message says why.
class ReadError final : public platform::Error
{
public:
    using Error::Error;
};

struct Field
{
    QString name;
    int type = 0;     // pxlib's pxf* code
    int size = 0;     // bytes in the record
    int decimals = 0; // of a BCD number
};

// What a table file's header says, once checked against itself and against the file.
struct Layout
{
    QList<Field> fields;
    int recordSize = 0;
    int rowCount = 0;
};

// Reads the header of the table file at `path` and walks its chain of data blocks, each block
// at most once: the field list must add up to the record size, every block must lie in the
// file, and the rows the blocks hold must add up to the count the header gives. pxlib trusts
// all of these and reads past its buffers, or loops, where they are wrong. Throws ReadError.
Layout checkTableFile(const QString &path);

class TableFile final
{
public:
    // Checks the file (checkTableFile), then opens it and the blob file beside it, if any.
    // Throws ReadError.
    explicit TableFile(const QString &path);
    ~TableFile();
    TableFile(const TableFile &) = delete;
    TableFile &operator=(const TableFile &) = delete;

    const QList<Field> &fields() const { return m_layout.fields; }
    int fieldIndex(const QString &name) const; // case-insensitive, -1 when absent
    int rowCount() const { return m_layout.rowCount; }
    // The values of row `row` in field order. Throws ReadError for a damaged record.
    QVariantList row(int row);

private:
    struct Doc;
    std::unique_ptr<Doc> m_doc;
    Layout m_layout;
    QList<int> m_offsets; // of each field in the record
};

// The file in `folder` named `name` without regard to case, or empty.
QString findFile(const QString &folder, const QString &name);

// Windows code page 1252 to Unicode; the bytes it leaves undefined map to the C1 controls.
QString fromCp1252(const QByteArray &bytes);

} // namespace paradox
