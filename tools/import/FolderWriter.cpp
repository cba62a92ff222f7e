/*
 * Copies rows of an old table into a new folder's table, deciding per row whether to keep, adjust
 * or leave it out. `copy` first matches the schema's fields to the file's columns, then takes each
 * row through decoding, the caller's check, required fields, length cuts and key checks before
 * writing it. Clear passwords become hashes only at the write, so the earlier steps still see them
 * as read. Both writing methods reach the folder through one database connection, opened in the
 * constructor and found by its name.
 */
#include "FolderWriter.h"

#include "ParadoxReader.h"

#include "data/Schemas.h"
#include "data/UserPasswords.h"
#include "platform/Error.h"
#include "platform/Localisation.h"
#include "platform/Passwords.h"

#include <QSet>

namespace importing {

namespace {

QString tr(const char *english)
{
    return platform::tr2("Import", QString::fromLatin1(english));
}

// The types whose missing column can be filled with zero or false; a required field of another
// type needs a value from `safeDefault`, or `copy` refuses the file.
bool isNumeric(platform::FieldType type)
{
    using platform::FieldType;
    return type == FieldType::Int32 || type == FieldType::Int16 || type == FieldType::Money ||
           type == FieldType::Float || type == FieldType::Logical;
}

// Zero and false are values, not empties, and a text of blanks counts as filled because nothing is
// trimmed.
bool isEmptyValue(const QVariant &value)
{
    return !value.isValid() || value.isNull() ||
           (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

bool isUserPassword(const QString &field)
{
    return field.compare(QLatin1String("User_password"), Qt::CaseInsensitive) == 0;
}

bool isPasswordField(const QString &field)
{
    return isUserPassword(field) ||
           field.compare(QLatin1String("Comp_Passwd"), Qt::CaseInsensitive) == 0;
}

// The stored form of an old clear password. The login upper-cases every typed letter, so a
// user's password is kept as the login will present it; a company password is typed as is.
QString protectedPassword(const QString &field, const QString &clear)
{
    if (isUserPassword(field))
        return platform::hashPassword(clear.toUpper());
    return platform::hashPassword(clear);
}

// The value an empty required field may take without changing what the row means, or none.
QVariant safeDefault(const platform::TableSchema &schema, const platform::FieldDef &def)
{
    // 0: the user has no language of their own and keeps the one the desktop has.
    if (schema.fileName == schemas::user().fileName &&
        def.name.compare(QLatin1String("User_language"), Qt::CaseInsensitive) == 0)
        return 0;
    // An invalid value means there is no default: `copy` then refuses a file that lacks the
    // column, or leaves out a row where it is empty.
    return {};
}

// Texts are cp1252 in these files; bytes and blobs stay as stored.
QVariant decoded(const platform::FieldDef &def, QVariant &&value)
{
    using platform::FieldType;
    // Only raw bytes are decoded; a null, or a value that already has another type, passes through
    // unchanged.
    if ((def.type == FieldType::Text || def.type == FieldType::Memo) &&
        value.typeId() == QMetaType::QByteArray)
        return paradox::fromCp1252(value.toByteArray());
    return std::move(value);
}

} // namespace

QString valueText(const QVariant &value)
{
    if (isEmptyValue(value))
        return tr("(empty)");
    return value.toString();
}

FolderWriter::FolderWriter(const QString &folder, QByteArray locatorKey)
    : m_database(QStringLiteral("ImportDatabase")), m_locatorKey(std::move(locatorKey))
{
    // Tables find their connection by database name, so each writer takes a new one: the first
    // ends in 1, the next in 2. Sharing a name would mix up the folders.
    static int serial = 0;
    m_database.setDatabaseName(QStringLiteral("tessellan-import-%1").arg(++serial));
    m_database.params() = {QStringLiteral("path=") + folder};
    m_database.open();
}

// `result` must come in with no rows left out and the table must be empty, since the closing count
// compares both with this run alone. On an exception the lists in `result` may be partly filled;
// the caller clears them.
void FolderWriter::copy(
    paradox::IsolatedTable &source, const platform::TableSchema &schema, TableImport &result,
    int *passwords, const RowCheck &check,
    const std::function<void(platform::Table &, const QString &clearUser)> &onRow)
{
    // The old files predate the fields added later; those are the program's own.
    // A field the file lacks is left to its column's default, empty, unless every row
    // needs it; the others are neither written nor read back by the engine.
    QList<platform::FieldDef> fields;
    // Runs parallel to `fields`: the file's column for each field, or -1 where the file has none.
    QList<int> columns;
    for (const platform::FieldDef &def : schema.fields) {
        if (schemas::addedLater(schema, def.name))
            continue;
        const int column = source.fieldIndex(def.name);
        if (column < 0)
            result.missingFields << def.name;
        if (column >= 0 || def.required) {
            fields << def;
            columns << column;
        }
    }
    for (int i = 0; i < fields.size(); ++i) {
        const platform::FieldDef &def = fields[i];
        // Refused before the table is opened, as no row could be kept. Numeric fields pass because
        // each row gets zero or false for them.
        if (columns[i] < 0 && def.required && !isNumeric(def.type) &&
            !safeDefault(schema, def).isValid())
            throw platform::Error(
                tr("the file has no field %1, which every row needs").arg(def.name));
    }
    // Positions count within `fields`, not within the schema or the file; -1 means the field is
    // not being copied.
    auto position = [&](const QString &name) {
        for (int i = 0; i < fields.size(); ++i)
            if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    // A row is named by its key; a key that is a password is never shown.
    QList<int> labelFields;
    for (const platform::IndexDef &index : schema.indexes)
        if (index.primary)
            for (const QString &name : index.fields)
                if (const int f = position(name); f >= 0 && !isPasswordField(name))
                    labelFields << f;
    if (labelFields.isEmpty())
        if (const int code = position(QStringLiteral("User_code")); code >= 0)
            labelFields << code;
    // One primary or unique index, with the key texts of the rows kept so far. `fields` may hold
    // -1 for a field that is not copied.
    struct Key
    {
        QString name;
        QList<int> fields;
        QSet<QString> seen;
    };
    QList<Key> keys;
    for (const platform::IndexDef &index : schema.indexes)
        if (index.primary || index.unique) {
            Key key{index.fields.join(u'+'), {}, {}};
            for (const QString &name : index.fields)
                key.fields << position(name);
            keys << key;
        }

    platform::Table table(schema.fileName);
    table.setDatabaseName(m_database.databaseName());
    QStringList names;
    for (const platform::FieldDef &def : std::as_const(fields))
        names << def.name;
    // Only the copied fields are declared, then the locator if this is the user table; both must
    // come before the table is opened.
    schemas::declare(table, schema, names);
    platform::Field *locator = schema.fileName == schemas::user().fileName
                                   ? userpasswords::declareLocator(table)
                                   : nullptr;
    table.open();
    // Found once: looking each field up by name for every row was most of the work.
    QList<platform::Field *> targets;
    for (const platform::FieldDef &def : std::as_const(fields))
        targets << &table.fieldByName(def.name);
    const int passwordAt = position(QStringLiteral("User_password"));
    // Stays -1 when the caller gave no check or its field is not copied, so the empty function is
    // never called.
    const int checked = check.reason ? position(check.field) : -1;
    QList<bool> secret;
    for (const platform::FieldDef &def : std::as_const(fields))
        secret << isPasswordField(def.name);

    m_database.startTransaction();
    int converted = 0;
    int read = 0;
    int written = 0;
    try {
        QVariantList raw;
        QVariantList values(fields.size());
        while (source.next(raw)) {
            ++read;
            for (int i = 0; i < fields.size(); ++i) {
                const platform::FieldDef &def = fields[i];
                // The zero or false is for a missing column only. An empty value in a column the
                // file does have stays empty here and meets the required-field test below.
                if (columns[i] >= 0)
                    values[i] = decoded(def, std::move(raw[columns[i]]));
                else if (def.required && isNumeric(def.type))
                    values[i] =
                        def.type == platform::FieldType::Logical ? QVariant(false) : QVariant(0);
                else
                    values[i] = QVariant();
            }
            // Made only for a row the report names.
            auto label = [&] {
                QStringList parts;
                for (int f : std::as_const(labelFields))
                    parts << valueText(values[f]);
                return parts.isEmpty()
                           ? tr("row %1").arg(read)
                           : tr("row %1 (%2)").arg(read).arg(parts.join(QStringLiteral(", ")));
            };

            QString leftOut = checked >= 0 ? check.reason(values[checked]) : QString();
            QStringList set;
            // Stops at the first reason found, so a row left out is reported with one reason.
            for (int i = 0; i < fields.size() && leftOut.isEmpty(); ++i) {
                const platform::FieldDef &def = fields[i];
                if (!def.required || !isEmptyValue(values[i]))
                    continue;
                const QVariant fallback = safeDefault(schema, def);
                if (!fallback.isValid())
                    leftOut = tr("%1 is empty").arg(def.name);
                else {
                    values[i] = fallback;
                    set << tr("%1: %2 was empty, set to %3")
                               .arg(label(), def.name, fallback.toString());
                }
            }
            QStringList cut;
            for (int i = 0; i < fields.size() && leftOut.isEmpty(); ++i) {
                const platform::FieldDef &def = fields[i];
                // Passwords are exempt: the hash is what gets stored, and cutting the clear text
                // first would hash a different password.
                if (def.type != platform::FieldType::Text || def.size <= 0 || secret[i] ||
                    values[i].typeId() != QMetaType::QString)
                    continue;
                const QString text = values[i].toString();
                if (text.size() <= def.size)
                    continue;
                // With a size of 5, "ABCDEFG" is stored as "ABCDE" and the report names "FG" as
                // left out.
                values[i] = text.left(def.size);
                cut << tr("%1: %2 cut from %3 to %4 characters (\"%5\" left out)")
                           .arg(label(), def.name)
                           .arg(text.size())
                           .arg(def.size)
                           .arg(text.mid(def.size));
            }
            QList<QString> keyTexts;
            // Compared after the cut, so two texts that differ only beyond the field's size count
            // as the same key.
            for (const Key &key : std::as_const(keys)) {
                if (!leftOut.isEmpty())
                    break;
                QString text;
                // The separator keeps the parts apart: "1" with "23" and "12" with "3" would
                // otherwise both read "123".
                for (int f : key.fields)
                    text += (f >= 0 ? values[f].toString() : QString()) + u'\x1f';
                if (key.seen.contains(text))
                    leftOut = tr("its %1 is that of an earlier row, which is kept").arg(key.name);
                keyTexts << text;
            }
            if (!leftOut.isEmpty()) {
                result.rowsLeftOut << label() + QStringLiteral(": ") + leftOut;
                continue;
            }
            // Remembered only once the row has passed every key. A row left out for its second key
            // must not block a later row that shares its first.
            for (int k = 0; k < keys.size(); ++k)
                keys[k].seen.insert(keyTexts[k]);
            // Held back until here, so a row that is left out does not also appear among the
            // values set or cut.
            result.valuesSet << set;
            result.valuesCut << cut;

            QString clearUser;
            table.append();
            for (int i = 0; i < fields.size(); ++i) {
                // A password with no value is stored as none rather than as the hash of an empty
                // text.
                if (!secret[i] || !values[i].isValid()) {
                    targets[i]->setValue(values[i]);
                    continue;
                }
                const QString clear = values[i].toString();
                if (i == passwordAt)
                    clearUser = clear;
                targets[i]->setValue(protectedPassword(fields[i].name, clear));
                if (!clear.isEmpty())
                    ++converted;
            }
            if (locator && !clearUser.isEmpty()) {
                // Takes the stored hash and the same upper-cased text that was hashed, so it must
                // follow the loop that sets the password field.
                const int value = platform::passwordLocator(
                    m_locatorKey, targets[passwordAt]->asString(), clearUser.toUpper());
                // A negative result leaves the locator empty.
                locator->setValue(value < 0 ? QVariant() : QVariant(value));
            }
            // The row now holds the hash while `clearUser` has the clear text; the importer needs
            // both to spot users still on the factory password.
            if (onRow)
                onRow(table, clearUser);
            table.post();
            ++written;
        }
        // What was written must be what was read, less what was left out.
        if (read != source.rowCount() || written + result.rowsLeftOut.size() != read ||
            table.recordCount() != written)
            throw platform::Error(tr("%1 rows were read of %2, %3 written")
                                      .arg(read)
                                      .arg(source.rowCount())
                                      .arg(written));
        table.close();
        m_database.commit();
    } catch (...) {
        // A row appended but not posted is dropped first; the table is closed before the rollback,
        // as it is before the commit.
        if (table.active())
            table.cancel();
        table.close();
        m_database.rollback();
        throw;
    }
    // Set only after the commit, so a failed copy adds nothing to these counts or to the passwords
    // converted.
    result.rowsRead = read;
    result.rows = written;
    *passwords += converted;
}

// Numbers the rows from 1, so 10 gives 1 to 10, and a count of zero adds none. The importer calls
// it only when no session row was copied, which keeps these numbers from meeting existing ones.
void FolderWriter::addSessions(int count)
{
    platform::Table table(schemas::session().fileName);
    table.setDatabaseName(m_database.databaseName());
    schemas::declare(table, schemas::session());
    table.open();
    m_database.startTransaction();
    for (int id = 1; id <= count; ++id) {
        table.append();
        table.fieldByName(QStringLiteral("Session_id")).setValue(id);
        table.fieldByName(QStringLiteral("Session_lock")).setValue(false);
        table.post();
    }
    table.close();
    m_database.commit();
}

} // namespace importing
