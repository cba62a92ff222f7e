#pragma once

#include "maskedit/BrevantMask.h"
#include "platform/LibraryLoader.h"
#include "sdk/tessellan_sdk.h"

#include <QDateTime>
#include <QDialog>
#include <QPushButton>

class QFrame;
class QLabel;
class QLineEdit;
class QTimer;
class TTimer_dm;

// The class library's bitmap button: a caption or a glyph. The dialog's change and exit
// handlers tell a bitmap button apart from a plain one.
class TBitBtn final : public QPushButton
{
    Q_OBJECT
public:
    explicit TBitBtn(QWidget *parent = nullptr);
};

// The clock of the time clock, process-wide; it keeps counting while the dialog is hidden.
extern int ClockSeconds;
extern int ClockMinutes;
extern int ClockHours;

// Times a piece of work and books it, rounded up to quarter hours, through the time-sheet
// store. Codes are filled in order (employee, client, file, task): each field opens only
// when the one before holds a known code.
class TTimer_dlg final : public QDialog
{
    Q_OBJECT
public:
    explicit TTimer_dlg(QWidget *parent = nullptr);

    // The session record the lookups receive and the store's folder comes from. Must be set
    // before the dialog is first shown; the record is not owned.
    void setSessionRecord(TLinkSection *record) { m_record = record; }
    // The store; unset, the global Timer_dm.
    void setStore(TTimer_dm *store) { m_store = store; }
    // Where the lookup libraries are looked for first; empty: the program's folder.
    void setLibraryFolder(const QString &folder) { m_loader.setProgramFolder(folder); }

    static constexpr int HelpContext = 521;

    QFrame *Bevel1;
    TBitBtn *Start_btn;
    QLineEdit *MaskEdit1;
    QLabel *Label1;
    QLineEdit *MaskEdit2;
    QLabel *Label7;
    QLineEdit *MaskEdit3;
    TBitBtn *End_btn;
    QLabel *Label2;
    maskedit::TBrevantMaskEdit *DBEEmployee;
    TBitBtn *Employee_Search;
    QLabel *LblEmployee;
    QLabel *Label3;
    maskedit::TBrevantMaskEdit *DBEClient;
    TBitBtn *Client_Search;
    QLabel *lblClient;
    QLabel *File_label;
    maskedit::TBrevantMaskEdit *DBEFile;
    TBitBtn *File_Search;
    QLabel *lblFile;
    QLabel *Label4;
    maskedit::TBrevantMaskEdit *DBETask;
    TBitBtn *Task_Search;
    QLabel *lblTask;
    QLabel *Label5;
    maskedit::TBrevantMaskEdit *DBERate;
    QLabel *Label6;
    maskedit::TBrevantMaskEdit *DBEHours;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;
    QPushButton *Exit_btn;
    QPushButton *Help_btn;
    // What the last OK booked, read out by a screen reader as it changes.
    QLabel *StatusText;
    QTimer *Timer1;

    // Handlers; each one shows an error that escapes it in the default error box.
    void FormActivate();
    void Start_btnClick();
    void Timer1Timer();
    void End_btnClick();
    void DBEEmployeeChange();
    void DBEEmployeeExit();
    void DBEClientChange();
    void DBEClientExit();
    void DBEFileChange();
    void DBEFileExit();
    void DBETaskChange();
    void DBETaskExit();
    void Employee_SearchClick();
    void Client_SearchClick();
    void File_SearchClick();
    void Task_SearchClick();
    void OKBtnClick();
    void CancelBtnClick();
    void Exit_btnClick();
    void Help_btnClick();
    void Set_Fields_State(bool State);

    // The lookup exports; empty text or 0 when nothing was chosen or the library or its
    // export is missing.
    QString GetEmployee();
    QString GetClient();
    int GetFile();
    QString GetTask();

    void reject() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    // How far the chain of known codes reaches; the fields after it stay closed.
    enum Step { NoCode, EmployeeKnown, ClientKnown, FileKnown, TaskKnown };

    void retranslate();
    void announce(const QString &text);
    void showName(QLabel *label, const QString &name);
    TTimer_dm &store() const;
    TLinkSection &record() const;
    void resetDialog();
    bool refuseUnfinished(const QString &dataFolder);
    void presetEmployee();
    void openUpTo(Step step);
    void showClock();
    void showRate(double amount);
    bool handlersAct(bool exitHandler) const;
    bool wentBack(QWidget *from) const;
    void keepFocus(QWidget *field);
    void employeeFound();
    bool findTask(const QString &text);
    void taskFound();
    void typedTaskRate();
    QString textLookup(const char *library, const char *exportName);
    void runHandler(void (TTimer_dlg::*handler)());

    TLinkSection *m_record = nullptr;
    TTimer_dm *m_store = nullptr;
    platform::LibraryLoader m_loader;
    QDateTime m_started;
    double m_employeeRate = 0;
    Step m_step = NoCode;
    // Set while the dialog itself fills or empties fields: their handlers stay out of it.
    bool m_quiet = false;
};

extern TTimer_dlg *Timer_dlg;
