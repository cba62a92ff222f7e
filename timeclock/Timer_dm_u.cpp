#include "Timer_dm_u.h"

#include "TimeEntryRules.h"
#include "data/TimerSchemas.h"

#include "data/Schemas.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/Localisation.h"
#include "platform/NativePath.h"

#include <cmath>

TTimer_dm *Timer_dm = nullptr;

namespace {

const QString Alias = QStringLiteral("Timerdata");

// Another workstation holds the header only from its edit to its post, a few milliseconds;
// a module that keeps the row for longer gets "Record locked by another user." after this.
constexpr int HeaderLockWaitMs = 2000;

// An entry finding its header created or removed under it starts over; more than a few
// rounds means something is rewriting the table on purpose.
constexpr int HeaderAttempts = 3;
// An entry whose header stays held past the wait is tried again this often before the
// user is told; a queue of writers ahead of it moves on meanwhile.
constexpr int LockedEntryAttempts = 3;

bool editing(const platform::Table &table)
{
    return table.state() == platform::Table::State::Edit ||
           table.state() == platform::Table::State::Insert;
}

// An optional sign and decimal digits that fit 32 bits; anything else counts as 0.
int wholeNumberOrZero(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

QString trText(const char *english)
{
    return platform::tr2("Timer_dm", QString::fromLatin1(english));
}

// With the current decimal separator; blanks around the number are accepted.
bool readDecimal(const QString &text, double *value)
{
    return platform::Localisation::instance().parseDecimal(text, value) && std::isfinite(*value);
}

double decimalNumber(const QString &text)
{
    double value = 0;
    if (!readDecimal(text, &value))
        throw platform::ConversionError(
            trText("'%1' is not a valid floating point value.").arg(text));
    return value;
}

// What the time field can hold; anything else would be booked as a time nobody typed.
double entryHours(const QString &text)
{
    double value = 0;
    if (!readDecimal(text, &value) || !TimeEntryRules::HoursInRange(value)) {
        const QChar separator = platform::Localisation::instance().programFormat().decimalSeparator;
        auto shown = [separator](double hours) {
            return QString::number(hours, 'f', 2).replace(u'.', separator);
        };
        throw platform::ConversionError(
            trText("The time '%1' is not a number of hours from %2 to %3; nothing was booked.")
                .arg(text, shown(TimeEntryRules::MinHours), shown(TimeEntryRules::MaxHours)));
    }
    return value;
}

} // namespace

TTimer_dm::TTimer_dm()
{
    Database1.setDatabaseName(Alias);
    Database1.params() = {QStringLiteral("path=\\tsdesk\\data")};

    DataSource1.setDataSet(&Table1);
    DataSource1.onStateChange = [this] { DataSource1StateChange(); };
    Table1.setDatabaseName(Alias);
    schemas::declare(Table1, schemas::tbtmph());
    Table1.setLockWait(HeaderLockWaitMs);
    Table1.beforePost = [this](platform::Table &t) { Table1BeforePost(t); };
    Table1.afterPost = [this](platform::Table &t) { Table1AfterPost(t); };
    Table1.afterCancel = [this](platform::Table &t) { Table1AfterCancel(t); };
    Table1Tbtmph_employee = &Table1.fieldByName(QStringLiteral("Tbtmph_employee"));
    Table1Tbtmph_date_from = &Table1.fieldByName(QStringLiteral("Tbtmph_date_from"));
    Table1Tbtmph_date_to = &Table1.fieldByName(QStringLiteral("Tbtmph_date_to"));
    Table1Tbtmph_total_pay = &Table1.fieldByName(QStringLiteral("Tbtmph_total_pay"));
    Table1Tbtmph_total_hrs = &Table1.fieldByName(QStringLiteral("Tbtmph_total_hrs"));

    DataSource2.setDataSet(&Table2);
    Table2.setDatabaseName(Alias);
    schemas::declare(Table2, schemas::tbtmpd());
    Table2.setMasterSource(&DataSource1, QStringLiteral("Tbtmph_employee"),
                           QStringLiteral("Tbtmpd_employee"));
    Table2Tbtmpd_employee = &Table2.fieldByName(QStringLiteral("Tbtmpd_employee"));
    Table2Tbtmpd_incr = &Table2.fieldByName(QStringLiteral("Tbtmpd_incr"));
    Table2Tbtmpd_task = &Table2.fieldByName(QStringLiteral("Tbtmpd_task"));
    Table2Tbtmpd_date = &Table2.fieldByName(QStringLiteral("Tbtmpd_date"));
    Table2Tbtmpd_client = &Table2.fieldByName(QStringLiteral("Tbtmpd_client"));
    Table2Tbtmpd_file = &Table2.fieldByName(QStringLiteral("Tbtmpd_file"));
    Table2Tbtmpd_hours = &Table2.fieldByName(QStringLiteral("Tbtmpd_hours"));
    Table2Tbtmpd_rate = &Table2.fieldByName(QStringLiteral("Tbtmpd_rate"));
    Table2Tbtmpd_total_pay = &Table2.fieldByName(QStringLiteral("Tbtmpd_total_pay"));
    Table2Tbtmpd_total_hrs = &Table2.fieldByName(QStringLiteral("Tbtmpd_total_hrs"));
    Table2Tbtmpd_memo = &Table2.fieldByName(QStringLiteral("Tbtmpd_memo"));

    // Nothing in this program writes the reference tables.
    DataSource3.setDataSet(&Table3);
    Table3.setDatabaseName(Alias);
    schemas::declare(Table3, schemas::cli());
    Table3.setReadOnly(true);

    DataSource4.setDataSet(&Table4);
    Table4.setDatabaseName(Alias);
    schemas::declare(Table4, schemas::emp(), {"Emp_Code", "Emp_Name", "Emp_MR_19C"});
    Table4.setReadOnly(true);
    Table4Emp_Code = &Table4.fieldByName(QStringLiteral("Emp_Code"));
    Table4Emp_Name = &Table4.fieldByName(QStringLiteral("Emp_Name"));
    Table4Emp_MR_19C = &Table4.fieldByName(QStringLiteral("Emp_MR_19C"));

    DataSource5.setDataSet(&Table5);
    Table5.setDatabaseName(Alias);
    schemas::declare(Table5, schemas::tbtask());
    Table5.setReadOnly(true);
    Table5Tbtask_task = &Table5.fieldByName(QStringLiteral("Tbtask_task"));
    Table5Tbtask_desc = &Table5.fieldByName(QStringLiteral("Tbtask_desc"));
    Table5Tbtask_type = &Table5.fieldByName(QStringLiteral("Tbtask_type"));
    Table5Tbtask_rate = &Table5.fieldByName(QStringLiteral("Tbtask_rate"));
    Table5Tbtask_rate_type = &Table5.fieldByName(QStringLiteral("Tbtask_rate_type"));

    DataSource6.setDataSet(&Table6);
    Table6.setDatabaseName(Alias);
    schemas::declare(Table6, schemas::cli(), {"Cli_code", "Cli_name"});
    Table6.setReadOnly(true);
    Table6Cli_code = &Table6.fieldByName(QStringLiteral("Cli_code"));
    Table6Cli_name = &Table6.fieldByName(QStringLiteral("Cli_name"));

    DataSource7.setDataSet(&Table7);
    Table7.setDatabaseName(Alias);
    schemas::declare(Table7, schemas::tbdos());
    Table7.setIndexFieldNames(QStringLiteral("Tbdos_client;Tbdos_doss"));
    Table7.setReadOnly(true);
    Table7Tbdos_client = &Table7.fieldByName(QStringLiteral("Tbdos_client"));
    Table7Tbdos_doss = &Table7.fieldByName(QStringLiteral("Tbdos_doss"));
    Table7Tbdos_description = &Table7.fieldByName(QStringLiteral("Tbdos_description"));

    HeaderCheck.setDatabaseName(Alias);

    schemas::declare(HeaderCheck, schemas::tbtmph(),
                     {"Tbtmph_employee", "Tbtmph_total_pay", "Tbtmph_total_hrs"});
    HeaderCheck.setReadOnly(true);
    m_checkHours = &HeaderCheck.fieldByName(QStringLiteral("Tbtmph_total_hrs"));
    m_checkPay = &HeaderCheck.fieldByName(QStringLiteral("Tbtmph_total_pay"));
}

TTimer_dm::~TTimer_dm()
{
    // Closing drops a transaction still open, which an entry never leaves behind.
    Close();
}

void TTimer_dm::Open(const QString &dataFolder, const QString &companyCode)
{
    if (IsOpen())
        Close();
    m_openedFolder = {dataFolder, companyCode};
    Database1.params() = {QStringLiteral("path=") + dataFolder + companyCode};
    try {
        // Opening the first cursor connects.
        for (platform::Table *table :
             {&Table1, &Table2, &Table3, &Table4, &Table5, &Table6, &Table7, &HeaderCheck})
            table->open();
    } catch (...) {
        // A half-open store would be taken for an open one at the dialog's next activation.
        Close();
        throw;
    }
    // No isolation to set: the engine offers one level, in which a reader sees only what
    // other workstations have committed, never their rows in progress.

    // The cursors rest on their first rows; until the caller returns to the event loop that
    // would keep other workstations from committing to these files.
    platform::Table::releaseCursors();
}

void TTimer_dm::Close()
{
    m_reopenFolder.reset();
    for (platform::Table *table :
         {&Table1, &Table2, &Table3, &Table4, &Table5, &Table6, &Table7, &HeaderCheck})
        table->close();
    Database1.close();
}

bool TTimer_dm::IsOpen() const
{
    return Database1.connected();
}

void TTimer_dm::DataSource1StateChange()
{
    if (editing(Table1))
        Database1.startTransaction();
}

void TTimer_dm::Table1BeforePost(platform::Table &table)
{
    const QString code = table.field(0).asString();
    if (code.isEmpty() || code.front() == u' ')
        throw platform::Abort();
}

void TTimer_dm::Table1AfterPost(platform::Table &)
{
    Database1.commit();
}

void TTimer_dm::Table1AfterCancel(platform::Table &)
{
    // A cancel after the transaction could not even begin has nothing to roll back.
    if (Database1.inTransaction())
        Database1.rollback();
}

TTimer_dm::Totals TTimer_dm::openHeader(const QString &employee, const QString &code)
{
    bool found = Table1.findKey({employee});
    for (int attempt = 0; attempt < HeaderAttempts; ++attempt) {
        // The search's read goes on into edit() and the transaction; the engine lets go of
        // it before it waits for the row or the folder's turn, so that no holder of either
        // waits for us.
        if (found)
            Table1.edit();
        else
            Table1.insert();
        // Inside the transaction now (DataSource1StateChange). Another workstation may have
        // written this header after the search and even after edit() read the row; from here
        // on nobody else can, so the totals are read again.
        const QString key = found ? Table1Tbtmph_employee->asString() : code;
        if (key.isEmpty())
            return {};
        const bool exists = HeaderCheck.findKey({key});
        if (exists == found) {
            if (!exists)
                return {};
            return {m_checkHours->asFloat(), m_checkPay->asFloat()};
        }
        // Created or removed meanwhile: begin again on the header as it now stands.
        Table1.cancel();
        found = Table1.findKey({code});
    }
    throw platform::EngineError(
        trText("The time sheet of employee %1 keeps changing; try again.").arg(code) + u'\n' +
        trText("Table: %1").arg(platform::joinFolder(Database1.folder(), Table1.tableName())));
}

bool TTimer_dm::RecordEntry(const QString &employee, const QString &client, const QString &file,
                            const QString &task, const QString &hours, const QString &rate)
{
    reopenAfterFailure();
    // Read before anything begins: a text that is no number leaves nothing to undo.
    const double hoursValue = entryHours(hours);
    const double rateValue = decimalNumber(rate.trimmed());
    for (int attempt = 1;; ++attempt) {
        try {
            return recordEntryOnce(employee, client, file, task, hoursValue, rateValue);
        } catch (const platform::RecordLockedError &) {
            // Refused before anything was written: the header is still held by another.
            if (attempt == LockedEntryAttempts)
                throw;
            reopenAfterFailure();
        }
    }
}

bool TTimer_dm::recordEntryOnce(const QString &employee, const QString &client, const QString &file,
                                const QString &task, double hoursValue, double rateValue)
{
    const QString code = employee.trimmed();
    const QDate today = platform::today(); // one day for both rows, also at midnight
    try {
        const Totals before = openHeader(employee, code);
        // Writing the key unchanged would rewrite its index as well.
        if (Table1Tbtmph_employee->asString() != code)
            Table1Tbtmph_employee->setValue(code);

        Table2.insert();
        Table2Tbtmpd_employee->setValue(code);
        Table2Tbtmpd_date->setValue(today);
        Table2Tbtmpd_task->setValue(wholeNumberOrZero(task.trimmed()));
        Table2Tbtmpd_client->setValue(client.trimmed());
        Table2Tbtmpd_file->setValue(wholeNumberOrZero(file.trimmed()));
        Table2Tbtmpd_hours->setValue(hoursValue);
        Table2Tbtmpd_rate->setValue(rateValue);
        const double entryHours = Table2Tbtmpd_hours->asFloat();
        const double entryPay = entryHours * Table2Tbtmpd_rate->asFloat();
        Table2Tbtmpd_total_pay->setValue(entryPay);
        Table2.post();

        Table1Tbtmph_total_hrs->setValue(before.hours + entryHours);
        Table1Tbtmph_total_pay->setValue(before.pay + entryPay);
        Table1Tbtmph_date_from->setValue(today);
        Table1.post(); // Table1BeforePost checks the code, Table1AfterPost commits
    } catch (...) {
        rollBackEntry();
        throw;
    }
    if (editing(Table1)) {
        // The header refused the code: the detail row goes with it.
        rollBackEntry();
        return false;
    }
    // The caller may not return to the event loop before another workstation wants to
    // commit; our cursors let go of the files now.
    platform::Table::releaseCursors();
    return true;
}

void TTimer_dm::rollBackEntry() noexcept
{
    try {
        if (editing(Table2))
            Table2.cancel();
        if (editing(Table1))
            Table1.cancel(); // Table1AfterCancel rolls back
        if (Database1.inTransaction()) {
            // The commit itself failed, after the header was posted.
            Database1.rollback();
            Table1.refresh();
        } else if (const platform::CommitOutcome outcome = Database1.lastCommit();
                   outcome == platform::CommitOutcome::NotCommitted ||
                   outcome == platform::CommitOutcome::Unknown) {
            // The connection went with the commit: the header shows what is stored.
            Table1.refresh();
        }
    } catch (...) {
        // Closing the connection is the one sure way left to drop the transaction; the
        // store opens again on the same folder for the next entry.
        try {
            Close();
            m_reopenFolder = m_openedFolder;
            reopenAfterFailure();
        } catch (...) {
            // Still closed: the next call tries again and reports what stops it.
        }
    }
}

void TTimer_dm::reopenAfterFailure()
{
    if (IsOpen() || !m_reopenFolder)
        return;
    const std::pair<QString, QString> target = *m_reopenFolder;
    try {
        Open(target.first, target.second);
    } catch (...) {
        m_reopenFolder = target; // Open closed what it had begun; try again next time
        throw;
    }
    m_reopenFolder.reset();
}

bool TTimer_dm::FindEmployee(const QString &code)
{
    reopenAfterFailure();
    return Table4.findKey({code});
}

bool TTimer_dm::FindClient(const QString &code)
{
    reopenAfterFailure();
    return Table6.findKey({code});
}

bool TTimer_dm::FindTask(const QString &task)
{
    reopenAfterFailure();
    return Table5.findKey({task});
}

bool TTimer_dm::FindTask(int task)
{
    reopenAfterFailure();
    return Table5.findKey({task});
}

bool TTimer_dm::FindFile(const QString &client, const QString &file)
{
    reopenAfterFailure();
    return Table7.findKey({client, file});
}
