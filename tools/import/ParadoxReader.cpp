#include "ParadoxReader.h"

#include "platform/Localisation.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

// pxlib's header declares C functions without saying so.
extern "C" {
#include <paradox.h>

// pxlib's own stream and blob-file functions, exported by the library but left out of its
// header; used to open a blob file for reading (see openBlobFile).
pxstream_t *px_stream_new_file(pxdoc_t *pxdoc, int mode, int close, FILE *fp);
size_t px_mb_read(pxblob_t *blob, pxstream_t *stream, size_t len, void *buffer);
int px_mb_seek(pxblob_t *blob, pxstream_t *stream, long offset, int whence);
long px_mb_tell(pxblob_t *blob, pxstream_t *stream);
size_t px_mb_write(pxblob_t *blob, pxstream_t *stream, size_t len, void *buffer);
mbhead_t *get_mb_head(pxblob_t *blob, pxstream_t *stream);
}

namespace paradox {

namespace {

// Dates count days from 1 January of year 1, the day before Julian day 1721426.
constexpr qint64 julianDayOffset = 1721425;
// Table file headers are whole 2 kB blocks.
constexpr int headerUnit = 0x800;
// The fixed part of the header, then the part a table file of format version 4 or later has.
constexpr int baseHeader = 0x58;
constexpr int dataHeader = 0x20;
// Next block, previous block, and the bytes of the block's rows less one row.
constexpr int blockHeader = 6;
// pxlib's marker for "the real encryption word is in the second header".
constexpr quint32 encryptionInDataHeader = 0xFF00FF00;

QString tr(const char *english)
{
    return platform::tr2("Import", QString::fromLatin1(english));
}

quint16 u16(const char *p)
{
    return quint16(uchar(p[0]) | uchar(p[1]) << 8);
}

quint32 u32(const char *p)
{
    return quint32(uchar(p[0])) | quint32(uchar(p[1])) << 8 | quint32(uchar(p[2])) << 16 |
           quint32(uchar(p[3])) << 24;
}

// Big-endian with the sign bit flipped, as the format stores every integer; 0 is null.
quint64 storedInteger(const char *p, int bytes, bool *null)
{
    quint64 raw = 0;
    for (int i = 0; i < bytes; ++i)
        raw = raw << 8 | uchar(p[i]);
    *null = raw == 0;
    return raw ^ (quint64(1) << (bytes * 8 - 1));
}

bool isBlob(int type)
{
    return type == pxfMemoBLOb || type == pxfBLOb || type == pxfFmtMemoBLOb || type == pxfGraphic ||
           type == pxfOLE;
}

// The bytes a field of `type` declared with `declared` takes in the record; 0 when the
// declaration is not one the format allows.
int recordBytes(int type, int declared)
{
    switch (type) {
    case pxfAlpha:
    case pxfBytes:
        return declared >= 1 ? declared : 0;
    case pxfShort:
        return declared == 2 ? 2 : 0;
    case pxfDate:
    case pxfLong:
    case pxfTime:
    case pxfAutoInc:
        return declared == 4 ? 4 : 0;
    case pxfCurrency:
    case pxfNumber:
    case pxfTimestamp:
        return declared == 8 ? 8 : 0;
    case pxfLogical:
        return declared == 1 ? 1 : 0;
    case pxfBCD: // the declaration counts decimals; the number always takes 17 bytes
        return declared <= 32 ? 17 : 0;
    default:
        // A blob field holds its leading bytes, then a 10-byte reference to the blob file.
        return isBlob(type) && declared >= 10 ? declared : 0;
    }
}

// Callback for pxlib errors; data points to Doc::lastError. Warnings are dropped, and only the
// first error since the text was last cleared is kept, so later ones do not hide it.
void recordError(pxdoc_t *, int type, const char *message, void *data)
{
    if (type == PX_Warning)
        return;
    auto *last = static_cast<QString *>(data);
    if (last->isEmpty())
        *last = QString::fromLocal8Bit(message).trimmed();
}

// PX_set_blob_file in pxlib 0.6.8 overruns a stack buffer while it lists the blocks of the
// blob file, a list only writing needs; this opens the file as it does, without the list.
bool openBlobFile(pxdoc_t *px, const QString &path)
{
    FILE *fp = fopen(QFile::encodeName(path).constData(), "rb");
    if (!fp)
        return false;
    pxblob_t *blob = PX_new_blob(px);
    if (!blob) {
        fclose(fp);
        return false;
    }
    // The px_true argument hands the closing of fp to the stream. Until this call succeeds, the
    // function has to close fp itself on each early return.
    blob->mb_stream = px_stream_new_file(px, pxfFileRead, px_true, fp);
    if (!blob->mb_stream) {
        fclose(fp);
        return false;
    }
    blob->mb_name = PX_strdup(px, QFile::encodeName(path).constData());
    blob->read = px_mb_read;
    blob->seek = px_mb_seek;
    blob->tell = px_mb_tell;
    blob->write = px_mb_write;
    blob->mb_head = get_mb_head(blob, blob->mb_stream);
    // A null head means the blob file's header could not be read; the constructor then refuses the
    // table.
    return blob->mb_head != nullptr;
}

// Ties pxlib's global start-up and shutdown to the lifetime of one object.
class Library
{
public:
    Library() { PX_boot(); }
    ~Library() { PX_shutdown(); }
};

} // namespace

Layout checkTableFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReadError(tr("the file cannot be opened: %1").arg(file.errorString()));
    const qint64 fileSize = file.size();
    if (fileSize < headerUnit)
        throw ReadError(tr("the file is too short to be a table file"));
    // The header's size is a 16-bit number: this is all of it, and more.
    const QByteArray head = file.read(qMin<qint64>(fileSize, 0x10000));
    if (head.size() < headerUnit)
        throw ReadError(tr("the file cannot be read: %1").arg(file.errorString()));
    const char *h = head.constData();

    const int fileType = uchar(h[0x04]);
    if (fileType != pxfFileTypIndexDB && fileType != pxfFileTypNonIndexDB)
        throw ReadError(tr("not a table file"));
    const int version = uchar(h[0x39]);
    if (version < 3 || version > 12)
        throw ReadError(tr("its header is damaged (format version %1)").arg(version));
    const bool hasDataHeader = version >= 5;
    quint32 encryption = u32(h + 0x25);
    if (encryption == encryptionInDataHeader && hasDataHeader)
        encryption = u32(h + baseHeader + 0x04);
    if (encryption != 0)
        throw ReadError(tr("the table is password-protected"));

    Layout layout;
    layout.recordSize = u16(h);
    const int headerSize = u16(h + 0x02);
    const int blockSize = uchar(h[0x05]) * 0x400;
    const int fieldCount = u16(h + 0x21);
    if (headerSize < headerUnit || headerSize % headerUnit != 0 || headerSize > fileSize)
        throw ReadError(tr("its header is damaged (header size %1)").arg(headerSize));
    if (blockSize < 0x400 || blockSize > 32 * 0x400)
        throw ReadError(tr("its header is damaged (block size %1)").arg(blockSize));
    if (fieldCount < 1 || fieldCount > 255)
        throw ReadError(tr("its header is damaged (%1 fields)").arg(fieldCount));

    // Type and size of each field, the pointers of the name and of each field name, the
    // table's name, then the field names, each ended by a zero.
    const int infos = baseHeader + (hasDataHeader ? dataHeader : 0);
    const int tableName = infos + 2 * fieldCount + 4 + 4 * fieldCount;
    int at = tableName + (version == 12 ? 261 : 79);
    int sum = 0;
    for (int i = 0; i < fieldCount; ++i) {
        const int type = uchar(h[infos + 2 * i]);
        const int declared = uchar(h[infos + 2 * i + 1]);
        const int end = at < headerSize ? int(qstrnlen(h + at, uint(headerSize - at))) + at : at;
        if (end >= headerSize || end == at || end - at > 255)
            throw ReadError(tr("its header is damaged (the name of field %1)").arg(i + 1));
        Field field;
        field.name = QString::fromLatin1(h + at, end - at);
        field.type = type;
        field.size = recordBytes(type, declared);
        if (type == pxfBCD)
            field.decimals = declared;
        if (field.size == 0)
            throw ReadError(tr("its header is damaged (field %1: type %2, size %3)")
                                .arg(field.name)
                                .arg(type)
                                .arg(declared));
        sum += field.size;
        layout.fields.append(field);
        at = end + 1;
    }
    if (sum != layout.recordSize || layout.recordSize + blockHeader > blockSize)
        throw ReadError(tr("its header is damaged (fields of %1 bytes in records of %2)")
                            .arg(sum)
                            .arg(layout.recordSize));

    const qint64 declaredRows = qint32(u32(h + 0x06));
    const int fileBlocks = u16(h + 0x0C);
    if (qint64(headerSize) + qint64(fileBlocks) * blockSize > fileSize)
        throw ReadError(tr("the file is shorter than its header says (truncated?)"));
    // Each block at most once: a chain that comes back to a block is damaged.
    QByteArray seen(fileBlocks + 1, '\0');
    qint64 rows = 0;
    for (int block = u16(h + 0x0E); block != 0;) {
        if (block > fileBlocks)
            throw ReadError(
                tr("its chain of blocks is damaged (block %1 of %2)").arg(block).arg(fileBlocks));
        if (seen[block])
            throw ReadError(tr("its chain of blocks loops back to block %1").arg(block));
        seen[block] = 1;
        char b[blockHeader];
        if (!file.seek(qint64(headerSize) + qint64(block - 1) * blockSize) ||
            file.read(b, blockHeader) != blockHeader)
            throw ReadError(tr("the file cannot be read: %1").arg(file.errorString()));
        const int more = u16(b + 4);
        if (more % layout.recordSize != 0 || more + layout.recordSize > blockSize - blockHeader)
            throw ReadError(tr("its block %1 is damaged").arg(block));
        rows += more / layout.recordSize + 1;
        block = u16(b);
    }
    if (declaredRows != rows)
        throw ReadError(
            tr("its header counts %1 rows, its blocks hold %2").arg(declaredRows).arg(rows));
    layout.rowCount = int(rows);
    return layout;
}

struct TableFile::Doc
{
    pxdoc_t *px = nullptr;
    FILE *fp = nullptr;
    bool opened = false;
    qint64 blobFileSize = -1; // -1: no blob file
    QString lastError;
    QByteArray record;

    ~Doc()
    {
        if (px) {
            if (opened)
                PX_close(px);
            PX_delete(px);
        }
        if (fp)
            fclose(fp);
    }

    // Throws what was being attempted, followed in brackets by pxlib's own message when one was
    // recorded.
    [[noreturn]] void fail(const QString &what)
    {
        QString reason = what;
        if (!lastError.isEmpty())
            reason += QStringLiteral(" (%1)").arg(lastError);
        throw ReadError(reason);
    }
};

TableFile::TableFile(const QString &path)
    : m_doc(std::make_unique<Doc>()), m_layout(checkTableFile(path))
{
    static Library library;
    m_doc->px = PX_new2(recordError, nullptr, nullptr, nullptr);
    if (!m_doc->px)
        throw ReadError(tr("out of memory"));
    m_doc->px->errorhandler_user_data = &m_doc->lastError;
    // Read only: the old files are never changed, and may lie on a read-only medium.
    m_doc->fp = fopen(QFile::encodeName(path).constData(), "rb");
    if (!m_doc->fp)
        m_doc->fail(
            tr("the file cannot be opened: %1").arg(QString::fromLocal8Bit(strerror(errno))));
    if (PX_open_fp(m_doc->px, m_doc->fp) < 0)
        m_doc->fail(tr("not a readable table file"));
    m_doc->opened = true;
    // What pxlib made of the header must be what was checked.
    if (PX_get_num_fields(m_doc->px) != m_layout.fields.size() ||
        PX_get_recordsize(m_doc->px) != m_layout.recordSize ||
        PX_get_num_records(m_doc->px) != m_layout.rowCount)
        m_doc->fail(tr("its header is damaged"));

    bool blobs = false;
    int offset = 0;
    for (const Field &f : std::as_const(m_layout.fields)) {
        m_offsets << offset;
        offset += f.size;
        blobs = blobs || isBlob(f.type);
    }
    if (blobs) {
        const QFileInfo info(path);
        const QString mb = findFile(info.absolutePath(), info.completeBaseName() + ".mb");
        if (!mb.isEmpty()) {
            if (!openBlobFile(m_doc->px, mb))
                m_doc->fail(tr("its blob file %1 cannot be read").arg(mb));
            m_doc->blobFileSize = QFileInfo(mb).size();
        }
    }
    m_doc->record.resize(m_layout.recordSize);
}

TableFile::~TableFile() = default;

int TableFile::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_layout.fields.size(); ++i)
        if (m_layout.fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariantList TableFile::row(int row)
{
    pxdoc_t *px = m_doc->px;
    m_doc->lastError.clear();
    if (row < 0 || row >= m_layout.rowCount)
        m_doc->fail(tr("row %1 cannot be read").arg(row + 1));
    char *record = m_doc->record.data();
    if (!PX_get_record(px, row, record))
        m_doc->fail(tr("row %1 cannot be read").arg(row + 1));
    // The values are decoded here, from the record's bytes, rather than by pxlib: it takes
    // a Bytes field that begins with a zero for an empty one.
    QVariantList out;
    out.reserve(m_layout.fields.size());
    for (int i = 0; i < m_layout.fields.size(); ++i) {
        const Field &f = m_layout.fields[i];
        const char *p = record + m_offsets[i];
        QVariant value;
        bool null = false;
        switch (f.type) {
        case pxfShort: {
            const quint64 v = storedInteger(p, 2, &null);
            if (!null)
                value = qlonglong(qint16(quint16(v)));
            break;
        }
        case pxfLong:
        case pxfAutoInc:
        case pxfTime: {
            const quint64 v = storedInteger(p, 4, &null);
            if (!null)
                value = qlonglong(qint32(quint32(v)));
            break;
        }
        case pxfDate: {
            const quint64 v = storedInteger(p, 4, &null);
            if (!null)
                value = QDate::fromJulianDay(qint32(quint32(v)) + julianDayOffset);
            break;
        }
        case pxfCurrency:
        case pxfNumber:
        case pxfTimestamp: {
            quint64 raw = 0;
            for (int b = 0; b < 8; ++b)
                raw = raw << 8 | uchar(p[b]);
            if (raw == 0)
                break;
            // Positive numbers have the sign bit flipped, negative ones every bit.
            raw = raw & (quint64(1) << 63) ? raw & ~(quint64(1) << 63) : ~raw;
            double d = 0;
            std::memcpy(&d, &raw, sizeof d);
            value = d;
            break;
        }
        case pxfLogical:
            if (p[0] != 0)
                value = (uchar(p[0]) & 0x80) == 0 || (uchar(p[0]) & 0x7f) != 0;
            break;
        case pxfAlpha: { // padded with zeros in the record
            const int length = int(qstrnlen(p, uint(f.size)));
            if (length > 0)
                value = QByteArray(p, length);
            break;
        }
        case pxfBytes: // stored as they are, whatever their first byte
            value = QByteArray(p, f.size);
            break;
        case pxfBCD: {
            if (p[0] == 0)
                break;
            const bool negative = (uchar(p[0]) & 0x80) == 0;
            const int decimals = uchar(p[0]) & 0x3f;
            if (decimals != f.decimals)
                m_doc->fail(tr("row %1 is damaged (field %2)").arg(row + 1).arg(f.name));
            QByteArray digits = negative ? "-" : "";
            for (int n = 2; n < 34; ++n) {
                const int nibble = ((n % 2 ? uchar(p[n / 2]) : uchar(p[n / 2]) >> 4) & 0x0f) ^
                                   (negative ? 0x0f : 0);
                if (nibble > 9)
                    m_doc->fail(tr("row %1 is damaged (field %2)").arg(row + 1).arg(f.name));
                if (n == 34 - decimals)
                    digits += '.';
                digits += char('0' + nibble);
            }
            value = digits.toDouble();
            break;
        }
        default: { // memos and blobs
            const int leader = f.size - 10;
            const qint64 stored = u32(p + leader + 4);
            const qint64 length = f.type == pxfGraphic ? stored - 8 : stored;
            if (stored == 0 || length <= 0)
                break;
            if (length <= leader) { // all of it in the record
                value = QByteArray(p, int(length));
                break;
            }
            const qint64 at = u32(p + leader) & 0xffffff00u;
            if (m_doc->blobFileSize < 0)
                m_doc->fail(tr("row %1: the blob file is missing").arg(row + 1));
            if (at == 0 || at >= m_doc->blobFileSize || stored > m_doc->blobFileSize - at)
                m_doc->fail(
                    tr("row %1: field %2 points outside the blob file").arg(row + 1).arg(f.name));
            char *blob = nullptr;
            int mod = 0, size = 0;
            const int read = f.type == pxfGraphic
                                 ? PX_get_data_graphic(px, p, f.size, &mod, &size, &blob)
                                 : PX_get_data_blob(px, p, f.size, &mod, &size, &blob);
            if (read <= 0 || !blob || size != length) {
                if (blob)
                    px->free(px, blob);
                m_doc->fail(
                    tr("row %1: the blob of field %2 cannot be read").arg(row + 1).arg(f.name));
            }
            value = QByteArray(blob, size);
            px->free(px, blob);
            break;
        }
        }
        out.append(value);
    }
    if (!m_doc->lastError.isEmpty())
        m_doc->fail(tr("row %1 is damaged").arg(row + 1));
    return out;
}

QString findFile(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    for (const QString &entry : dir.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

// Only bytes 0x80 to 0x9F need the table; the rest equal their Unicode code point. Byte 0x99 takes
// entry 0x99 - 0x80 = 25, which is 0x2122. Each byte yields one character, so the length is
// unchanged.
QString fromCp1252(const QByteArray &bytes)
{
    static const char16_t specials[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString text(bytes.size(), Qt::Uninitialized);
    for (int i = 0; i < bytes.size(); ++i) {
        // Plain char may be signed; without the cast, bytes from 0x80 up could turn negative and
        // miss the range test.
        const auto b = uchar(bytes[i]);
        text[i] = QChar(b >= 0x80 && b < 0xA0 ? specials[b - 0x80] : char16_t(b));
    }
    return text;
}

} // namespace paradox
