/*
 * Opens, checks, lists and maintains the tables in a company's folder on behalf of the options.
 * Lists, combo boxes and reference counts read through openCompanyTable in read-only mode, while
 * runMaintenance opens for writing, lets the option configure the window and puts checkFields
 * ahead of the option's own validation. The reference functions return worded descriptions of what
 * uses a record, and the two refuseWhen functions turn a list that is not empty into an error.
 * Refusals leave as a platform::Error, so a caller that gets control back may go on.
 */
#include "CompanyTables.h"

#include "toolkit/Entry.h"
#include "toolkit/FieldText.h"
#include "toolkit/PrintedList.h"

#include "data/Schemas.h"
#include "data/TimerSchemas.h"
#include "platform/Error.h"
#include "platform/Localisation.h"
#include "platform/Ui.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QLineEdit>
#include <QLocale>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>

#include <limits>

namespace toolkit {

namespace {

QString tm(const QString &english)
{
    return toolkit::tr("Maintenance", english);
}

// Moves the focus before throwing, so the user is left on the field the message is about; with no
// editor the error is raised all the same. Since it never returns, the code after a failed check
// can rely on the value.
[[noreturn]] void refuse(QWidget *editor, const QString &text)
{
    if (editor)
        editor->setFocus();
    throw platform::Error(text);
}

// Walks a table of the company and counts the rows `matches` accepts.
int countRows(const Session &session, const platform::TableSchema &schema, const QStringList &names,
              const std::function<bool(platform::Table &)> &matches)
{
    // A table object of its own, so that counting does not move the row a maintenance window
    // stands on.
    platform::Table t;
    // Only the fields in names are declared, so names must hold each field that matches reads.
    openCompanyTable(t, session, schema, true, names);
    int count = 0;
    for (t.first(); !t.eof(); t.next())
        count += matches(t) ? 1 : 0;
    return count;
}

// Called only with counts above 0. One has a text of its own because the noun changes: 1 gives "1
// time sheet entry", 12 gives "12 time sheet entries".
QString entries(int count)
{
    return count == 1 ? tm(QStringLiteral("1 time sheet entry"))
                      : tm(QStringLiteral("%1 time sheet entries")).arg(count);
}

} // namespace

void openCompanyTable(platform::Table &table, const Session &session,
                      const platform::TableSchema &schema, bool readOnly, const QStringList &names)
{
    table.setDatabaseName(session.companyFolder());
    schemas::declare(table, schema, names);
    table.setReadOnly(readOnly);
    table.open();
}

void addCompanyRows(QComboBox &box, const Session &session, const platform::TableSchema &schema,
                    const QString &codeField, const QString &nameField, const QStringList &alsoRead,
                    const std::function<bool(platform::Table &)> &keep)
{
    platform::Table t;
    // The filter can read only what is declared here, so a field it needs beyond the code and the
    // name has to come in through alsoRead.
    openCompanyTable(t, session, schema, true, QStringList{codeField, nameField} + alsoRead);
    platform::Field &code = t.fieldByName(codeField);
    platform::Field &name = t.fieldByName(nameField);
    // An empty keep takes all rows. The item shows the code and the name, while the code alone is
    // stored as the item's data, so a caller can fetch it without cutting up the text.
    for (t.first(); !t.eof(); t.next())
        if (!keep || keep(t))
            box.addItem(code.asString() + QStringLiteral("  ") + name.asString(), code.value());
}

// Works on the texts in the editors, in layout order, and stops at the first one it refuses.
// Amounts, numbers and dates that pass are written back to their editors in one standard form, so
// fields ahead of a refused one may already look different. Nothing is stored in the table here.
void checkFields(MaintenanceWindow &window, platform::Table &table,
                 const QList<FieldLayout> &fields, const char *context)
{
    using platform::FieldType;
    for (const FieldLayout &f : fields) {
        const platform::Field *field = f.field.isEmpty() ? nullptr : table.findField(f.field);
        // Entries without a field, or with one the table does not have, offer nothing to check,
        // and secret ones are passed over without a message.
        if (!field || f.secret)
            continue;
        const platform::FieldDef &def = field->def();
        QWidget *editor = window.editor(f.field);
        // The user could not correct a value in a read-only editor, so refusing it would block
        // each save of the record.
        if (auto *edit = qobject_cast<QLineEdit *>(editor); edit && edit->isReadOnly())
            continue;
        const QString caption = toolkit::tr(context, f.caption);
        const QString text = window.editorText(f.field);
        // Settled before the checks by type, so that a blank is reported as missing and not as a
        // bad number, and an optional field may stay blank.
        if (text.isEmpty()) {
            if (def.required)
                refuse(editor, tm(QStringLiteral("%1 is required.")).arg(caption));
            continue;
        }
        const bool small = def.type == FieldType::Int16;
        // The limits used when the layout sets none. A field that may be negative has to set its
        // own low, since the default is 0. The default highs of 999 and 999999999 both fit their
        // integer types.
        const double low = f.low.value_or(0);
        const double high = f.high.value_or(small ? 999 : 999999999);
        auto outOfRange = [&](int decimals) {
            refuse(editor,
                   tm(QStringLiteral("%1 must be from %2 to %3."))
                       .arg(caption, numberText(low, decimals), numberText(high, decimals)));
        };
        auto notANumber = [&] {
            refuse(editor, tm(QStringLiteral("%1: %2 is not a number.")).arg(caption, text));
        };
        switch (def.type) {
        case FieldType::Text:
        case FieldType::Memo:
            if (!refusedCharacter(text, def.type == FieldType::Memo).isNull())
                refuse(editor, tm(QStringLiteral("%1 cannot hold tabs, line breaks or other "
                                                 "control characters."))
                                   .arg(caption));
            // A size of 0 sets no limit. QString::size counts UTF-16 units, so a character outside
            // the basic plane, such as an emoji, uses up two.
            if (def.type == FieldType::Text && def.size > 0 && text.size() > def.size)
                refuse(editor, tm(QStringLiteral("%1 holds at most %2 characters."))
                                   .arg(caption)
                                   .arg(def.size));
            break;
        case FieldType::Int16:
        case FieldType::Int32: {
            bool ok = false;
            // The whole text must be plain digits with an optional sign: "2.5" and "1,000" fail,
            // and so does a number too large for 64 bits. These cases share the message that gives
            // the range.
            const qint64 n = text.toLongLong(&ok);
            if (!ok || n < low || n > high)
                refuse(editor, tm(QStringLiteral("%1 must be a whole number from %2 to %3."))
                                   .arg(caption)
                                   .arg(qint64(low))
                                   .arg(qint64(high)));
            break;
        }
        case FieldType::Money: {
            // Rounded to the cent where it is typed, so no computation sees more decimals.
            const std::optional<qint64> cents = readCents(text);
            if (!cents)
                notANumber();
            // The limits are in whole currency units and the value in cents, hence the factor of
            // 100: a high of 500 admits up to 50000 cents.
            if (double(*cents) < low * 100 || double(*cents) > high * 100)
                outOfRange(2);
            // Writes back the amount just checked, so the text that is saved and the value that
            // passed are the same; 1250 cents go back as twelve and a half with two decimals.
            window.setEditorText(f.field, numberText(double(*cents) / 100.0, 2));
            break;
        }
        case FieldType::Float: {
            const std::optional<double> n = readNumber(text);
            if (!n)
                notANumber();
            if (*n < low || *n > high)
                outOfRange(-1);
            window.setEditorText(f.field, numberText(*n));
            break;
        }
        case FieldType::Date: {
            const QDate date = readDate(text);
            if (!date.isValid())
                refuse(editor, tm(QStringLiteral("%1 must be a date such as %2."))
                                   .arg(caption, exampleDate()));
            // Whatever way the date was typed, the editor now holds it as year, month and day in
            // ISO form, which leaves a single form for code that reads the text afterwards.
            window.setEditorText(f.field, date.toString(Qt::ISODate));
            break;
        }
        // Types without a case of their own, such as Logical, get no check beyond the one for
        // required fields.
        default:
            break;
        }
    }
}

void setReadOnly(MaintenanceWindow &window, const QStringList &fields)
{
    for (const QString &name : fields)
        window.setShownOnly(name);
}

// Moves the editors the window has already made, each with its label, out of their form and onto
// pages. It must therefore run after the window is built. The widgets remain the same objects, so
// pointers to them stay valid.
void arrangeOnTabs(MaintenanceWindow &window, const char *context,
                   const QList<QPair<QString, QStringList>> &tabs)
{
    auto *tabWidget = new QTabWidget;
    tabWidget->setObjectName(QStringLiteral("Tabs"));
    for (const auto &tab : tabs) {
        auto *page = new QWidget;
        page->setObjectName(tab.first);
        auto *form = new QFormLayout(page);
        for (const QString &name : tab.second) {
            QWidget *editor = window.editor(name);
            // Looks for the form through the editor's present parent. A name without an editor, or
            // one whose parent has no form layout, is left out. A name given on two tabs ends up
            // on the later one, because by then its parent is the earlier page.
            auto *from =
                editor ? qobject_cast<QFormLayout *>(editor->parentWidget()->layout()) : nullptr;
            if (!from)
                continue;
            // takeRow hands the row back without destroying its widgets, where removeRow would
            // delete the editor.
            const QFormLayout::TakeRowResult row = from->takeRow(editor);
            QWidget *label = row.labelItem ? row.labelItem->widget() : nullptr;
            // The layout items now belong to this code and have to be freed. They do not own the
            // widgets inside them, which is why the label is fetched first and both widgets can go
            // into the new form.
            delete row.labelItem;
            delete row.fieldItem;
            form->addRow(label, editor);
        }
        // A long tab scrolls rather than stretching the window past the screen.
        auto *scroll = new QScrollArea;
        scroll->setFocusPolicy(Qt::NoFocus); // no Tab stop of its own between the fields
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(page);
        // Only the visible title is translated; the page's object name keeps the English text and
        // is the same in each language.
        tabWidget->addTab(scroll, toolkit::tr(context, tab.first));
    }
    // Every tab shows whole: the form is never narrower than its row of tabs.
    tabWidget->setMinimumWidth(tabWidget->tabBar()->sizeHint().width() +
                               2 * tabWidget->style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
    window.addFormWidget(tabWidget);
}

QString tableMeaning(const platform::TableSchema &schema, const Session &session)
{
    const struct
    {
        const char *stem;
        const char *meaning;
    } meanings[] = {
        {"cli", QT_TRANSLATE_NOOP("Maintenance", "clients of company %1")},
        {"sup", QT_TRANSLATE_NOOP("Maintenance", "suppliers of company %1")},
        {"glm", QT_TRANSLATE_NOOP("Maintenance", "accounts of company %1")},
        {"emp", QT_TRANSLATE_NOOP("Maintenance", "employees of company %1")},
        {"tbtask", QT_TRANSLATE_NOOP("Maintenance", "tasks of company %1")},
        {"tbdos", QT_TRANSLATE_NOOP("Maintenance", "files of company %1")},
        {"tbtmpd", QT_TRANSLATE_NOOP("Maintenance", "time sheet entries of company %1")},
        {"tbtmph", QT_TRANSLATE_NOOP("Maintenance", "time sheets of company %1")},
    };
    // Takes the part before the first dot and compares it whole, ignoring case: "TBDOS.DB" gives
    // "TBDOS", which matches "tbdos" and, for company 3, yields "files of company 3".
    const QString stem = schema.fileName.section(u'.', 0, 0);
    for (const auto &m : meanings)
        if (stem.compare(QLatin1String(m.stem), Qt::CaseInsensitive) == 0)
            return tm(QString::fromLatin1(m.meaning)).arg(session.companyCode);
    // A table that is not listed gets an empty text, and runMaintenance then leaves the layout's
    // meaning empty too.
    return {};
}

void runMaintenance(const Session &session, const platform::TableSchema &schema,
                    const MaintenanceLayout &layout, const QStringList &readOnly,
                    const std::function<void(MaintenanceWindow &, platform::Table &)> &configure)
{
    // Declared before the window that uses it, because locals are destroyed in reverse order and
    // the table has to outlive the window.
    platform::Table table;
    openCompanyTable(table, session, schema, false);
    // A copy, since the caller's layout is const; a meaning set by the option is kept.
    MaintenanceLayout named = layout;
    if (named.tableMeaning.isEmpty())
        named.tableMeaning = tableMeaning(schema, session);
    MaintenanceWindow window(table, named);
    setReadOnly(window, readOnly);
    if (configure)
        configure(window, table);
    // Taken out before window.validate is replaced. A wrapper that called window.validate instead
    // would call itself without end. It is read after configure, which is where an option sets its
    // function.
    const std::function<void(bool)> own = window.validate;
    window.validate = [&](bool inserting) {
        // The general checks run first, so the option's validation sees texts already in standard
        // form, such as amounts rounded to the cent. If one of them fails, the exception skips the
        // option's part.
        checkFields(window, table, layout.fields, layout.context);
        if (own)
            own(inserting);
    };
    // The first load waits until the read-only marks and the option's functions are in place.
    window.reload();
    window.execModal();
}

QString dateText(const QDate &date)
{
    return platform::Localisation::instance().formatDate(date);
}

QString dateEditFormat()
{
    // The same reading of the format as Localisation::formatDate: D, DD, M, MM, YY, YYYY, and
    // "/" for the date separator; anything else is shown as it is.
    const platform::FormatSettings &f = platform::Localisation::instance().programFormat();
    const QString &format = f.shortDateFormat;
    QString out;
    // Quotes a text so that Qt shows it and does not read letters in it as parts of a date; a
    // quote inside is doubled, as Qt expects.
    auto literal = [&out](const QString &text) {
        out += u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
    };
    for (int i = 0; i < format.size();) {
        const QChar c = format[i].toUpper();
        // Counts how often the same letter follows, in either case. With "-" as separator,
        // "D/M/YYYY" becomes d'-'M'-'yyyy. The month must come out as a capital M, since a small m
        // means minutes to Qt. The count starts at 1, so the loop always moves forward.
        int run = 1;
        while (i + run < format.size() && format[i + run].toUpper() == c)
            ++run;
        if (c == u'D')
            out += run >= 2 ? QStringLiteral("dd") : QStringLiteral("d");
        else if (c == u'M')
            out += run >= 2 ? QStringLiteral("MM") : QStringLiteral("M");
        else if (c == u'Y')
            out += run >= 3 ? QStringLiteral("yyyy") : QStringLiteral("yy");
        else if (c == u'/')
            literal(QString(run, f.dateSeparator));
        else
            literal(format.mid(i, run));
        i += run;
    }
    return out;
}

QString amountText(double amount)
{
    // Uses the default locale for the separators: 1234.5 reads "1,234.50" in US English.
    return QLocale().toString(amount, 'f', 2);
}

bool isNumber(platform::FieldType type)
{
    using platform::FieldType;
    switch (type) {
    case FieldType::Money:
    case FieldType::Float:
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::AutoInc:
        return true;
    default:
        return false;
    }
}

QString listText(const platform::Field &field)
{
    using platform::FieldType;
    // A null gives an empty text, so a value never entered is not shown as 0.00 or No.
    if (field.isNull())
        return {};
    switch (field.def().type) {
    case FieldType::Money:
        return amountText(field.asFloat());
    case FieldType::Float:
        // Fifteen significant digits are as many as a double keeps reliably, so 0.1 is shown as
        // 0.1 and without the stray digits of its binary form.
        return QLocale().toString(field.asFloat(), 'g', 15);
    case FieldType::Date:
        return dateText(field.asDate());
    case FieldType::Logical:
        return field.asBoolean() ? toolkit::tr("PrintedList", QStringLiteral("Yes"))
                                 : toolkit::tr("PrintedList", QStringLiteral("No"));
    default:
        return field.asString();
    }
}

void runTableList(const Session &session, const char *context, const QString &objectName,
                  const QString &title, const platform::TableSchema &schema,
                  const QList<ListColumn> &columns)
{
    QStringList names, headings;
    for (const ListColumn &c : columns) {
        names << c.field;
        headings << toolkit::tr(context, c.heading);
    }
    platform::Table t;
    openCompanyTable(t, session, schema, true, names);
    QList<platform::Field *> fields;
    QList<int> numeric;
    for (const QString &name : names) {
        // The fields are looked up once, ahead of the walk, and give the values of whichever row
        // the table stands on. Their order is that of columns, which the loop below relies on when
        // it uses one index for both.
        fields << &t.fieldByName(name);
        if (isNumber(fields.last()->def().type))
            numeric << int(fields.size() - 1);
    }
    QList<QStringList> rows;
    for (t.first(); !t.eof(); t.next()) {
        QStringList row;
        row.reserve(fields.size());
        // The money mark gives two decimals to a number not stored as Money: a Float of 12.5 shows
        // as 12.50 with it and as 12.5 without. A null goes to listText even when marked, and so
        // stays blank.
        for (int c = 0; c < fields.size(); ++c)
            row << (columns[c].money && !fields[c]->isNull() ? amountText(fields[c]->asFloat())
                                                             : listText(*fields[c]));
        rows << row;
    }
    // The rows have all been read as text by now, so the dialog shows the table as it was when the
    // option started.
    PrintedList list(toolkit::tr(context, title), headings, rows);
    list.setNumericColumns(numeric);
    list.setObjectName(objectName);
    platform::ui().execDialog(list);
}

QStringList clientReferences(const Session &session, const QString &client)
{
    QStringList out;
    // A file is matched on the whole client code, unlike the time sheet entries further down.
    const int files = countRows(
        session, schemas::tbdos(), {QStringLiteral("Tbdos_client")}, [&](platform::Table &t) {
            return t.fieldByName(QStringLiteral("Tbdos_client")).asString() == client;
        });
    if (files > 0)
        out << (files == 1 ? tm(QStringLiteral("1 file"))
                           : tm(QStringLiteral("%1 files")).arg(files));
    // The time sheet keeps the first 8 characters of a client code.
    const QString stored = client.left(8);
    // Code "ABCDEFGHIJ" is looked up as "ABCDEFGH"; comparing the full code would find none of its
    // entries.
    const int booked = countRows(
        session, schemas::tbtmpd(), {QStringLiteral("Tbtmpd_client")}, [&](platform::Table &t) {
            return t.fieldByName(QStringLiteral("Tbtmpd_client")).asString() == stored;
        });
    if (booked > 0)
        out << entries(booked);
    return out;
}

QStringList employeeReferences(const Session &session, const QString &employee)
{
    // The time sheet keeps the first 10 characters of an employee code.
    const QString stored = employee.left(10);
    const int booked = countRows(
        session, schemas::tbtmpd(), {QStringLiteral("Tbtmpd_employee")}, [&](platform::Table &t) {
            return t.fieldByName(QStringLiteral("Tbtmpd_employee")).asString() == stored;
        });
    const int headers = countRows(
        session, schemas::tbtmph(), {QStringLiteral("Tbtmph_employee")}, [&](platform::Table &t) {
            return t.fieldByName(QStringLiteral("Tbtmph_employee")).asString() == stored;
        });
    if (booked > 0)
        return {entries(booked)};
    // A time sheet header can exist with no entries under it and still names the employee, so it
    // blocks the change as well. It is mentioned only when there are no entries, which would be
    // reason enough.
    if (headers > 0)
        return {tm(QStringLiteral("a time sheet"))};
    return {};
}

QStringList taskReferences(const Session &session, int task)
{
    const int booked = countRows(
        session, schemas::tbtmpd(), {QStringLiteral("Tbtmpd_task")}, [&](platform::Table &t) {
            // The null test keeps an entry without a task from being taken for task 0.
            return !t.fieldByName(QStringLiteral("Tbtmpd_task")).isNull() &&
                   t.fieldByName(QStringLiteral("Tbtmpd_task")).asInteger() == task;
        });
    return booked > 0 ? QStringList{entries(booked)} : QStringList();
}

QStringList fileReferences(const Session &session, const QString &client, int file)
{
    const QString stored = client.left(8);
    const int booked = countRows(
        session, schemas::tbtmpd(),
        {QStringLiteral("Tbtmpd_client"), QStringLiteral("Tbtmpd_file")}, [&](platform::Table &t) {
            // The client is part of the match because the caller identifies a file by client and
            // number together; file 1 of another client does not count.
            return t.fieldByName(QStringLiteral("Tbtmpd_client")).asString() == stored &&
                   !t.fieldByName(QStringLiteral("Tbtmpd_file")).isNull() &&
                   t.fieldByName(QStringLiteral("Tbtmpd_file")).asInteger() == file;
        });
    return booked > 0 ? QStringList{entries(booked)} : QStringList();
}

QStringList accountReferences(const Session &session, int account)
{
    // The company record lies in the common data folder and not in the company's own, so
    // openCompanyTable does not serve here.
    platform::Table comp;
    comp.setDatabaseName(session.dataFolder);
    schemas::declare(comp, schemas::comp(),
                     {QStringLiteral("Comp_Code"), QStringLiteral("Comp_Ret_Earn_accnt"),
                      QStringLiteral("Comp_profit_line")});
    comp.setReadOnly(true);
    comp.open();
    QStringList out;
    // With no record for the company there is nothing that could use the account. A code that is
    // not a number turns into 0, which addCompany never accepts.
    if (!comp.locate(QStringLiteral("Comp_Code"), session.companyCode.toInt()))
        return out;
    const struct
    {
        const char *field;
        const char *text;
    } uses[] = {
        {"Comp_Ret_Earn_accnt",
         QT_TRANSLATE_NOOP("Maintenance", "the company's retained earnings account")},
        {"Comp_profit_line", QT_TRANSLATE_NOOP("Maintenance", "the company's profit line")}};
    for (const auto &use : uses) {
        const platform::Field &f = comp.fieldByName(QString::fromLatin1(use.field));
        // An account left blank is not a use of account 0.
        if (!f.isNull() && f.asInteger() == account)
            out << tm(QString::fromLatin1(use.text));
    }
    return out;
}

void refuseWhenReferenced(const QString &what, const QStringList &references)
{
    // Returns quietly when nothing refers to the record. Otherwise three entries give "Employee 7
    // cannot be deleted: 3 time sheet entries refer to it." Both texts go in through one arg call,
    // so a "%2" inside the first is not mistaken for a placeholder.
    if (!references.isEmpty())
        throw platform::Error(tm(QStringLiteral("%1 cannot be deleted: %2 refer to it."))
                                  .arg(what, references.join(QStringLiteral(", "))));
}

void refuseKeyChangeWhenReferenced(const QString &what, const QStringList &references)
{
    // Throwing from the window's validate function is what stops the save, so the record keeps its
    // old code.
    if (!references.isEmpty())
        throw platform::Error(
            tm(QStringLiteral("The code of %1 cannot be changed: %2 refer to it."))
                .arg(what, references.join(QStringLiteral(", "))));
}

} // namespace toolkit
