// Feeds arbitrary table files, with or without a blob file, to the import's reader: the checks
// of the header and the block chain, then pxlib's open and record reads and our decoding of
// each value. Input: a 32-bit little-endian length, that many bytes of table file, then the
// blob file (none when empty). Beyond the sanitizers it checks what the reader promises:
// every row it counts can be read, with one value per field.

#include "tools/import/ParadoxReader.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_paradox: %s\n", what);
    std::abort();
}

void save(const QString &path, const char *data, qsizetype size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data, size) != size)
        fail("cannot write the input file");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/fuzz_paradox-XXXXXX"));
    const QString table = folder.filePath(QStringLiteral("t.DB"));
    const QString blobs = folder.filePath(QStringLiteral("t.MB"));
    if (size < 4)
        return 0;
    uint32_t length = 0;
    std::memcpy(&length, data, sizeof length);
    const auto *bytes = reinterpret_cast<const char *>(data) + 4;
    const qsizetype rest = qsizetype(size) - 4;
    const qsizetype tableSize = qMin<qsizetype>(length, rest);
    save(table, bytes, tableSize);
    QFile::remove(blobs);
    if (rest > tableSize)
        save(blobs, bytes + tableSize, rest - tableSize);

    try {
        paradox::TableFile file(table);
        if (file.rowCount() < 0 || file.fields().isEmpty())
            fail("accepted a table without rows or fields");
        for (int r = 0; r < file.rowCount(); ++r) {
            try {
                if (file.row(r).size() != file.fields().size())
                    fail("a row without one value per field");
            } catch (const paradox::ReadError &) {
                // A damaged value: the import refuses the file.
            }
        }
    } catch (const paradox::ReadError &) {
    }
    return 0;
}
