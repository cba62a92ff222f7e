#pragma once

// Old table files written by pxlib's own writer, as the old engine left them, for the import's
// tests.
#include "desktop/ComponentStream.h"

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QList>
#include <QString>
#include <QTest>
#include <QVariant>

extern "C" {
#include <paradox.h>
}

inline QByteArray cp1252(const QString &text)
{
    return desktop::encodeStreamText(text); // cp1252 for every French text
}

struct PxField
{
    const char *name;
    char type;
    int length; // bytes in the record
};

// Writes a table file (and its blob file when a field needs one) with pxlib, as the old
// engine left them. A row holds per field: bytes for texts and blobs, a number, a date, a
// bool, or nothing for a null.
inline void writeTable(const QString &path, const QList<PxField> &fields,
                       const QList<QVariantList> &rows)
{
    pxdoc_t *px = PX_new();
    const int n = int(fields.size());
    auto *defs = static_cast<pxfield_t *>(px->malloc(px, n * sizeof(pxfield_t), "fields"));
    bool blobs = false;
    for (int i = 0; i < n; ++i) {
        defs[i].px_fname = PX_strdup(px, fields[i].name);
        defs[i].px_ftype = fields[i].type;
        defs[i].px_flen = fields[i].length;
        defs[i].px_fdc = 0;
        blobs = blobs || fields[i].type == pxfMemoBLOb || fields[i].type == pxfBLOb;
    }
    QVERIFY(PX_create_file(px, defs, n, QFile::encodeName(path).constData(),
                           pxfFileTypNonIndexDB) == 0);
    if (blobs) {
        const QString mb = path.left(path.lastIndexOf(u'.')) + QStringLiteral(".MB");
        QVERIFY(PX_set_blob_file(px, QFile::encodeName(mb).constData()) == 0);
    }
    // Records are built field by field with pxlib's own encoders; a field left zero is null.
    QByteArray record(PX_get_recordsize(px), '\0');
    for (const QVariantList &row : rows) {
        record.fill('\0');
        int offset = 0;
        for (int i = 0; i < n; ++i) {
            const PxField &f = fields[i];
            char *at = record.data() + offset;
            offset += f.length;
            const QVariant &value = row.value(i);
            if (!value.isValid())
                continue;
            QByteArray bytes = value.toByteArray();
            switch (f.type) {
            case pxfDate: {
                const QDate date = value.toDate();
                PX_put_data_long(
                    px, at, 4,
                    int(PX_GregorianToSdn(date.year(), date.month(), date.day()) - 1721425));
                break;
            }
            case pxfCurrency:
            case pxfNumber:
                PX_put_data_double(px, at, 8, value.toDouble());
                break;
            case pxfShort:
                PX_put_data_short(px, at, 2, short(value.toInt()));
                break;
            case pxfLong:
            case pxfAutoInc:
                PX_put_data_long(px, at, 4, value.toInt());
                break;
            case pxfLogical:
                PX_put_data_byte(px, at, 1, value.toBool() ? 1 : 0);
                break;
            case pxfAlpha:
                bytes.append('\0');
                PX_put_data_alpha(px, at, f.length, bytes.data());
                break;
            case pxfBytes:
                bytes.resize(f.length, '\0');
                PX_put_data_bytes(px, at, f.length, bytes.data());
                break;
            default:
                QVERIFY(PX_put_data_blob(px, at, f.length, bytes.data(), int(bytes.size())) >= 0);
                break;
            }
        }
        QVERIFY(PX_put_record(px, record.data()) >= 0);
    }
    PX_close(px);
    PX_delete(px);
}
