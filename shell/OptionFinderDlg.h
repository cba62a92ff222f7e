#pragma once

#include "launcher/OptionFinder.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;
class QTreeWidget;

// Ctrl+K: lists the options matching what is typed, best first, with their module; Enter
// chooses the selected one.
class TOptionFinderDlg final : public QDialog
{
    Q_OBJECT
public:
    explicit TOptionFinderDlg(QWidget *parent = nullptr);

    // Made when the finder is first prepared or shown.
    QLineEdit *FindEdit = nullptr;
    QTreeWidget *Matches = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    // The options to search, the field's first text and the codes last run (listed while
    // the field is empty); the list follows at once.
    void prepare(QList<launcher::FinderEntry> entries, const QString &typed,
                 const QStringList &recent = {});
    // The code of the selected match; empty when none.
    QString chosenCode() const;
    // The module's name as the module box shows it, by the menus' Tag.
    std::function<QString(int tag)> moduleName;

    void accept() override;
    void setVisible(bool visible) override;
    void retranslate();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void ensureBuilt();
    void refresh();
    launcher::OptionFinder m_finder;
};
