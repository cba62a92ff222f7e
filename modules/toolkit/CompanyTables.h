#pragma once

#include "toolkit/MaintenanceWindow.h"
#include "toolkit/Session.h"

#include "engine/Table.h"
#include "engine/TableSchema.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;

// What the maintenance options of a company's tables share: opening a table of the
// current company, checking a row's fields against their declaration before it is
// written, and finding the rows of other tables that refer to a row about to go.
namespace toolkit {

// Opens the table of `schema` in the current company's folder (all its fields unless named).
void openCompanyTable(platform::Table &table, const Session &session,
                      const platform::TableSchema &schema, bool readOnly,
                      const QStringList &names = {});

// Adds "<code>  <name>" to `box` for each row of a company table in its order, the code as the
// item's data; `keep`, when given, leaves out the rows it refuses (the table stands on the row).
void addCompanyRows(QComboBox &box, const Session &session, const platform::TableSchema &schema,
                    const QString &codeField, const QString &nameField,
                    const QStringList &alsoRead = {},
                    const std::function<bool(platform::Table &)> &keep = {});

// Checks every field of the layout that the table declares by the declared width, type and
// required flag; throws platform::Error with the field's editor focused on the first value
// refused. `context` is the translation context of the captions.
void checkFields(MaintenanceWindow &window, platform::Table &table,
                 const QList<FieldLayout> &fields, const char *context);

// Shown, never typed into: the value is written back as it was read.
void setReadOnly(MaintenanceWindow &window, const QStringList &fields);

// Moves the form's rows into tabs, one tab per (English caption, field names), in order.
void arrangeOnTabs(MaintenanceWindow &window, const char *context,
                   const QList<QPair<QString, QStringList>> &tabs);

// What a company table holds, for messages ("clients of company 3"); empty for another.
QString tableMeaning(const platform::TableSchema &schema, const Session &session);

// The maintenance of one company table: the window over the table, its fields checked before
// every write, the read-only ones shown only; `configure` adds the option's own hooks (a
// validate it sets runs after the field checks). Returns when the window is closed.
void runMaintenance(const Session &session, const platform::TableSchema &schema,
                    const MaintenanceLayout &layout, const QStringList &readOnly,
                    const std::function<void(MaintenanceWindow &, platform::Table &)> &configure);

// A column of a printed list: the field and its English heading.
struct ListColumn
{
    QString field;
    QString heading;
    bool money = false; // a whole number of dollars shown as an amount (5000.00)
};

// A date in the installation's format (ut02), and that format for a QDateEdit.
QString dateText(const QDate &date);
QString dateEditFormat();

// An amount of money as lists and windows show it: two decimals.
QString amountText(double amount);

// Whether fields of the type hold numbers (a list aligns them right).
bool isNumber(platform::FieldType type);

// A field's value as a printed list shows it: amounts with two decimals, dates and flags in
// the session's language.
QString listText(const platform::Field &field);

// Shows the printed list of a company table, its rows in the order of the primary index.
void runTableList(const Session &session, const char *context, const QString &objectName,
                  const QString &title, const platform::TableSchema &schema,
                  const QList<ListColumn> &columns);

// The rows of other tables that refer to a row, as texts a message can list ("2 files");
// empty when nothing refers to it.
QStringList clientReferences(const Session &session, const QString &client);
QStringList employeeReferences(const Session &session, const QString &employee);
QStringList taskReferences(const Session &session, int task);
QStringList fileReferences(const Session &session, const QString &client, int file);
QStringList accountReferences(const Session &session, int account);

// Throws platform::Error("<what> cannot be deleted: ... refer to it.") when `references`
// is not empty.
void refuseWhenReferenced(const QString &what, const QStringList &references);
// The same for a key change, which would leave the referring rows pointing at nothing.
void refuseKeyChangeWhenReferenced(const QString &what, const QStringList &references);

} // namespace toolkit
