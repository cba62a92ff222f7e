/*
 * Opens one old table file through pxlib, checks that it can be imported, and hands out its rows
 * as Qt values. The constructor does the checking and builds the field list; row then decodes one
 * record at a time against that list. The pxlib handle, the open file and the last reported error
 * live in Doc, whose destructor releases them even when the constructor throws. Errors from pxlib
 * arrive through a callback that stores text, so the code inspects that text and turns it into a
 * ReadError. Strings leave as raw bytes, which fromCp1252 converts for the caller.
 */
#include "ParadoxReader.h"

#include "platform/Localisation.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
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

// pxlib dates count days from 1 January of year 1; its calendar helper wants day numbers.
constexpr long sdnOffset = 1721425;
// Table files begin with a header of whole 2 kB blocks.
constexpr qint64 minimumHeader = 0x800;

QString tr(const char *english)
{
    return platform::tr2("Import", QString::fromLatin1(english));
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

// Owns the C resources of one table. It is a complete member before the TableFile constructor body
// runs, so a throw from there still runs this destructor.
struct TableFile::Doc
{
    pxdoc_t *px = nullptr;
    FILE *fp = nullptr;
    // Set only after PX_open_fp succeeds, so that PX_close is not called on a document that was
    // never opened.
    bool opened = false;
    QString lastError;
    QString path;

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

TableFile::TableFile(const QString &path) : m_doc(std::make_unique<Doc>())
{
    // Created when the first TableFile is constructed and kept until the program ends, so pxlib is
    // started once however many files are read.
    static Library library;
    m_doc->path = path;
    m_doc->px = PX_new2(recordError, nullptr, nullptr, nullptr);
    if (!m_doc->px)
        throw ReadError(tr("out of memory"));
    // pxlib keeps this address, so lastError must not move while px exists. Doc sits on the heap
    // behind a unique_ptr and stays put.
    m_doc->px->errorhandler_user_data = &m_doc->lastError;
    // pxlib reads a shorter file's header from uninitialised memory.
    if (QFileInfo(path).size() < minimumHeader)
        m_doc->fail(tr("the file is too short to be a table file"));
    // Read only: the old files are never changed, and may lie on a read-only medium.
    m_doc->fp = fopen(QFile::encodeName(path).constData(), "rb");
    if (!m_doc->fp)
        m_doc->fail(
            tr("the file cannot be opened: %1").arg(QString::fromLocal8Bit(strerror(errno))));
    if (PX_open_fp(m_doc->px, m_doc->fp) < 0)
        m_doc->fail(tr("not a readable table file"));
    m_doc->opened = true;
    const pxhead_t *head = m_doc->px->px_head;
    // Only the two data table types pass, with or without a primary index. Other files of the same
    // format family, such as index files, are refused.
    if (head->px_filetype != pxfFileTypIndexDB && head->px_filetype != pxfFileTypNonIndexDB)
        m_doc->fail(tr("not a table file"));
    if (head->px_encryption != 0)
        m_doc->fail(tr("the table is password-protected"));

    const int count = PX_get_num_fields(m_doc->px);
    bool blobs = false;
    for (int i = 0; i < count; ++i) {
        const pxfield_t *f = PX_get_field(m_doc->px, i);
        if (!f)
            m_doc->fail(tr("its field list is damaged"));
        m_fields.append({QString::fromLatin1(f->px_fname), int(f->px_ftype), f->px_flen});
        // Remembers whether a column may keep its content in the separate blob file; tables
        // without such a column skip the search for it.
        blobs = blobs || f->px_ftype == pxfMemoBLOb || f->px_ftype == pxfBLOb ||
                f->px_ftype == pxfFmtMemoBLOb || f->px_ftype == pxfGraphic || f->px_ftype == pxfOLE;
    }
    if (blobs) {
        const QFileInfo info(path);
        // The name is matched without regard to case, so cli.DB finds CLI.MB. A blob file that is
        // absent is not an error here, but one that is present and unreadable is.
        const QString mb = findFile(info.absolutePath(), info.completeBaseName() + ".mb");
        if (!mb.isEmpty() && !openBlobFile(m_doc->px, mb))
            m_doc->fail(tr("its blob file %1 cannot be read").arg(mb));
    }

    // A header that claims more rows than the file holds is a truncated file.
    const qint64 needed =
        qint64(head->px_headersize) + qint64(head->px_fileblocks) * head->px_maxtablesize * 1024;
    if (QFileInfo(path).size() < needed)
        m_doc->fail(tr("the file is shorter than its header says (truncated?)"));
}

TableFile::~TableFile() = default;

// Scans the field list and returns the first match; the index also selects the value in the list
// that row returns.
int TableFile::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TableFile::rowCount() const
{
    return PX_get_num_records(m_doc->px);
}

// Counts rows from 0, while the error messages count from 1: a failure on row 0 is reported as row
// 1. The old error text is cleared first, so whatever is found at the end belongs to this record.
QVariantList TableFile::row(int row)
{
    pxdoc_t *px = m_doc->px;
    m_doc->lastError.clear();
    pxval_t **values = PX_retrieve_record(px, row);
    if (!values)
        m_doc->fail(tr("row %1 cannot be read").arg(row + 1));
    // pxlib reads an empty number as zero (and an empty long integer as its smallest value);
    // the format leaves every byte of an empty fixed-size field zero.
    QByteArray raw(PX_get_recordsize(px), '\0');
    // If the raw record cannot be fetched, the test for empty fields is skipped and pxlib's
    // decoded values are used as they are.
    const bool haveRaw = PX_get_record(px, row, raw.data()) != nullptr;
    QVariantList out;
    out.reserve(m_fields.size());
    int offset = 0;
    for (int i = 0; i < m_fields.size(); ++i) {
        pxval_t *v = values[i];
        QVariant value;
        const int type = m_fields[i].type;
        // Only these types are tested for emptiness by their bytes; texts and blobs rely on
        // pxlib's null flag alone.
        const bool fixed = type == pxfShort || type == pxfLong || type == pxfAutoInc ||
                           type == pxfLogical || type == pxfDate || type == pxfCurrency ||
                           type == pxfNumber || type == pxfTime || type == pxfTimestamp;
        // The bounds test comes before all_of, so the scan cannot run past the end of the raw
        // record.
        const bool empty =
            fixed && haveRaw && offset + m_fields[i].size <= raw.size() &&
            std::all_of(raw.cbegin() + offset, raw.cbegin() + offset + m_fields[i].size,
                        [](char c) { return c == 0; });
        offset += m_fields[i].size;
        if (v && !v->isnull && !empty) {
            switch (m_fields[i].type) {
            case pxfShort:
            case pxfLong:
            case pxfAutoInc:
                value = qlonglong(v->value.lval);
                break;
            case pxfLogical:
                value = v->value.lval != 0;
                break;
            case pxfDate: {
                int y = 0, m = 0, d = 0;
                // Day 1 becomes 1 + 1721425 = 1721426, the day number of 1 January of year 1.
                PX_SdnToGregorian(v->value.lval + sdnOffset, &y, &m, &d);
                value = QDate(y, m, d);
                break;
            }
            case pxfCurrency:
            case pxfNumber:
            case pxfTime:
            case pxfTimestamp:
                // Times and timestamps are passed on as the plain number pxlib delivers, without
                // conversion to a Qt time type.
                value = v->value.dval;
                break;
            case pxfAlpha: // padded with zeros in the record
                // Cuts at the first zero byte: a 10-byte field holding ABC gives 3 bytes.
                if (v->value.str.val)
                    value = QByteArray(v->value.str.val,
                                       int(qstrnlen(v->value.str.val, uint(v->value.str.len))));
                break;
            default: // memos, bytes and blobs
                // Here the full length is kept, because zero bytes may be part of the content.
                if (v->value.str.val)
                    value = QByteArray(v->value.str.val, v->value.str.len);
                break;
            }
        }
        // Frees the value after its bytes were copied into the QByteArray. For the listed types
        // the string buffer is a separate allocation and has to go before the value itself,
        // through pxlib's own free function.
        if (v) {
            if (v->type == pxfAlpha || v->type == pxfBCD || v->type == pxfBytes ||
                v->type == pxfMemoBLOb || v->type == pxfBLOb || v->type == pxfFmtMemoBLOb ||
                v->type == pxfGraphic || v->type == pxfOLE)
                if (v->value.str.val)
                    px->free(px, v->value.str.val);
            FREE_PXVAL(px, v);
        }
        out.append(value);
    }
    px->free(px, values);
    // Checked after everything is freed, since fail throws. An error recorded while decoding thus
    // rejects the record even though values came back.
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
