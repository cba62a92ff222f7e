#pragma once

#include "engine/Table.h"

#include <QString>

#include <optional>
#include <utility>

// The time-sheet store behind the time clock: its own connection "Timerdata" to the current
// company's folder, the cursors the dialog looks its codes up in, and the rule that one time
// entry (the employee's header totals and a new detail row) commits whole or not at all.
// Members are declared in creation order; field objects are named table + field.
class TTimer_dm final
{
public:
    TTimer_dm();
    ~TTimer_dm();
    TTimer_dm(const TTimer_dm &) = delete;
    TTimer_dm &operator=(const TTimer_dm &) = delete;

    // Points the connection at dataFolder + companyCode (e:\tsdesk\data and 1 give
    // path=e:\tsdesk\data1) and opens Table1 to Table7 in that order. All or nothing: when a
    // table cannot be opened, what was opened is closed again and the engine's error raised.
    void Open(const QString &dataFolder, const QString &companyCode);
    // Closes Table1 to Table7 in that order, then the connection.
    void Close();
    // Whether the connection is open (the dialog opens the store only when it is not).
    bool IsOpen() const;

    // Books one entry from the dialog's texts in one transaction: a detail row and the
    // employee's header totals. Returns false, with nothing written, when the header refuses
    // the employee code (empty or beginning with a blank). Raises ConversionError, before
    // anything is written, for hours that are not a number from 0.01 to 99.99 or a rate that
    // is not a decimal number, and EngineError for the engine's failures, "Record locked by
    // another user." among them (after the entry was tried again a few times); the entry
    // has been rolled back by then and the store is ready for the next one. A commit whose
    // reply was lost and that went through counts as booked; one that did not, or that
    // cannot be told, raises and lastCommit() says which.
    platform::CommitOutcome lastCommit() const { return Database1.lastCommit(); }
    bool RecordEntry(const QString &employee, const QString &client, const QString &file,
                     const QString &task, const QString &hours, const QString &rate);

    // Position the cursor on the row of that key and tell whether there is one (the cursor
    // stays where it was when there is not); the caller then reads the fields it needs. The
    // text is searched as given; a task or file text that is not a whole number raises
    // ConversionError.
    bool FindEmployee(const QString &code);                    // Table4 by Emp_Code
    bool FindClient(const QString &code);                      // Table6 by Cli_code
    bool FindTask(const QString &task);                        // Table5 by Tbtask_task
    bool FindTask(int task);                                   // Table5 by Tbtask_task
    bool FindFile(const QString &client, const QString &file); // Table7 by client and file

    platform::Database Database1{QStringLiteral("Database1")};
    platform::DataSource DataSource1{QStringLiteral("DataSource1")};
    platform::Table Table1{QStringLiteral("Table1")};
    platform::DataSource DataSource2{QStringLiteral("DataSource2")};
    platform::Table Table2{QStringLiteral("Table2")};
    platform::DataSource DataSource3{QStringLiteral("DataSource3")};
    platform::Table Table3{QStringLiteral("Table3")};
    platform::DataSource DataSource4{QStringLiteral("DataSource4")};
    platform::Table Table4{QStringLiteral("Table4")};
    platform::DataSource DataSource5{QStringLiteral("DataSource5")};
    platform::Table Table5{QStringLiteral("Table5")};
    platform::DataSource DataSource6{QStringLiteral("DataSource6")};
    platform::Table Table6{QStringLiteral("Table6")};
    platform::DataSource DataSource7{QStringLiteral("DataSource7")};
    platform::Table Table7{QStringLiteral("Table7")};

    platform::Field *Table1Tbtmph_employee;
    platform::Field *Table1Tbtmph_date_from;
    platform::Field *Table1Tbtmph_date_to;
    platform::Field *Table1Tbtmph_total_pay;
    platform::Field *Table1Tbtmph_total_hrs;

    platform::Field *Table2Tbtmpd_employee;
    platform::Field *Table2Tbtmpd_incr;
    platform::Field *Table2Tbtmpd_task;
    platform::Field *Table2Tbtmpd_date;
    platform::Field *Table2Tbtmpd_client;
    platform::Field *Table2Tbtmpd_file;
    platform::Field *Table2Tbtmpd_hours;
    platform::Field *Table2Tbtmpd_rate;
    platform::Field *Table2Tbtmpd_total_pay;
    platform::Field *Table2Tbtmpd_total_hrs;
    platform::Field *Table2Tbtmpd_memo;

    platform::Field *Table4Emp_Code;
    platform::Field *Table4Emp_Name;
    platform::Field *Table4Emp_MR_19C;

    platform::Field *Table5Tbtask_task;
    platform::Field *Table5Tbtask_desc;
    platform::Field *Table5Tbtask_type;
    platform::Field *Table5Tbtask_rate;
    platform::Field *Table5Tbtask_rate_type;

    platform::Field *Table6Cli_code;
    platform::Field *Table6Cli_name;

    platform::Field *Table7Tbdos_client;
    platform::Field *Table7Tbdos_doss;
    platform::Field *Table7Tbdos_description;

    // The handlers that carry an entry's transaction.
    void DataSource1StateChange();
    void Table1BeforePost(platform::Table &table);
    void Table1AfterPost(platform::Table &table);
    void Table1AfterCancel(platform::Table &table);

private:
    struct Totals
    {
        double hours = 0;
        double pay = 0;
    };
    Totals openHeader(const QString &employee, const QString &code);
    bool recordEntryOnce(const QString &employee, const QString &client, const QString &file,
                         const QString &task, double hoursValue, double rateValue);
    void rollBackEntry() noexcept;
    // Opens the store again when a failed entry had to close it, on the folder it had.
    void reopenAfterFailure();

    std::optional<std::pair<QString, QString>> m_openedFolder; // data folder, company code
    std::optional<std::pair<QString, QString>> m_reopenFolder;

    // Reads the header's totals inside an entry's transaction, where no other workstation
    // can change them any more (Table1's edit buffer was read before the transaction began).
    platform::Table HeaderCheck{QStringLiteral("HeaderCheck")};
    platform::Field *m_checkHours = nullptr;
    platform::Field *m_checkPay = nullptr;
};

extern TTimer_dm *Timer_dm;
