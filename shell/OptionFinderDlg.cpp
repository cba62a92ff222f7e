#include "OptionFinderDlg.h"

#include "platform/Localisation.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const char *const context = "OptionFinderDlg";
}

TOptionFinderDlg::TOptionFinderDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OptionFinderDlg"));
    resize(460, 320);
    setWindowTitle(platform::tr2(context, QStringLiteral("Find an option")));
    connect(&platform::Localisation::instance(), &platform::Localisation::languageChanged, this,
            &TOptionFinderDlg::retranslate);
}

void TOptionFinderDlg::ensureBuilt()
{
    // The window is made at the start, its controls when the finder is first used: most
    // sessions never open it.
    if (FindEdit)
        return;
    auto *layout = new QVBoxLayout(this);
    FindEdit = new QLineEdit(this);
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    layout->addWidget(FindEdit);
    Matches = new QTreeWidget(this);
    Matches->setObjectName(QStringLiteral("Matches"));
    // The code tells apart options of one caption ("Print reports" of three modules) and is
    // what the field also finds.
    Matches->setColumnCount(3);
    Matches->setRootIsDecorated(false);
    Matches->setUniformRowHeights(true);
    Matches->setAllColumnsShowFocus(true);
    Matches->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    Matches->header()->setStretchLastSection(false);
    Matches->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    Matches->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    layout->addWidget(Matches, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKBtn = new QPushButton(this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    setTabOrder(FindEdit, Matches);
    setTabOrder(Matches, OKBtn);
    setTabOrder(OKBtn, CancelBtn);

    connect(FindEdit, &QLineEdit::textChanged, this, &TOptionFinderDlg::refresh);
    connect(Matches, &QTreeWidget::itemDoubleClicked, this, &TOptionFinderDlg::accept);
    connect(OKBtn, &QPushButton::clicked, this, &TOptionFinderDlg::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The list is walked from the field, so typing never has to stop; Enter in either
    // chooses once, rather than also pressing the default button.
    FindEdit->installEventFilter(this);
    Matches->installEventFilter(this);
    retranslate();
}

void TOptionFinderDlg::setVisible(bool visible)
{
    if (visible)
        ensureBuilt();
    QDialog::setVisible(visible);
    // Shown, a dialog gives its field the focus as Tab would, which selects the text: the
    // next key would replace the letter typed in the bottom panel.
    if (visible) {
        FindEdit->deselect();
        FindEdit->end(false);
    }
}

void TOptionFinderDlg::showEvent(QShowEvent *event)
{
    // The clear button's icon comes from the icon theme, which takes milliseconds to read
    // on X11: not at the program's start, but when the finder is first shown.
    FindEdit->setClearButtonEnabled(true);
    QDialog::showEvent(event);
}

void TOptionFinderDlg::retranslate()
{
    setWindowTitle(platform::tr2(context, QStringLiteral("Find an option")));
    if (!FindEdit)
        return;
    FindEdit->setPlaceholderText(
        platform::tr2(context, QStringLiteral("Type words of the option or its code")));
    FindEdit->setAccessibleName(platform::tr2(context, QStringLiteral("Option to find")));
    Matches->setHeaderLabels({platform::tr2(context, QStringLiteral("Option")),
                              platform::tr2(context, QStringLiteral("Code")),
                              platform::tr2(context, QStringLiteral("Module"))});
    Matches->setAccessibleName(platform::tr2(context, QStringLiteral("Matching options")));
    OKBtn->setText(platform::tr2(context, QStringLiteral("OK")));
    CancelBtn->setText(platform::tr2(context, QStringLiteral("Cancel")));
}

void TOptionFinderDlg::prepare(QList<launcher::FinderEntry> entries, const QString &typed,
                               const QStringList &recent)
{
    ensureBuilt();
    m_finder.setEntries(std::move(entries));
    m_finder.setRecent(recent);
    setResult(QDialog::Rejected);
    const QSignalBlocker block(FindEdit);
    FindEdit->setText(typed);
    FindEdit->setFocus();
    refresh();
}

void TOptionFinderDlg::refresh()
{
    Matches->clear();
    for (const launcher::FinderEntry &e : m_finder.find(FindEdit->text())) {
        auto *item = new QTreeWidgetItem(Matches);
        item->setText(0, e.caption);
        item->setText(1, e.code);
        item->setText(2, moduleName ? moduleName(e.module) : QString());
        item->setData(0, Qt::UserRole, e.code);
    }
    if (Matches->topLevelItemCount() > 0)
        Matches->setCurrentItem(Matches->topLevelItem(0));
}

QString TOptionFinderDlg::chosenCode() const
{
    const QTreeWidgetItem *item = Matches ? Matches->currentItem() : nullptr;
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

void TOptionFinderDlg::accept()
{
    // Enter with nothing listed keeps the dialog open for another try.
    if (!chosenCode().isEmpty())
        QDialog::accept();
}

bool TOptionFinderDlg::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == FindEdit || watched == Matches) && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            accept();
            return true;
        }
        // Other keys are left to the list itself. This also lets through the keys forwarded below:
        // a Down typed in the field is sent to Matches, enters this filter again with Matches as
        // the watched object, and passes here to move the current row.
        if (watched == Matches)
            return QDialog::eventFilter(watched, event);
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // The focus stays in the field while the list moves. Returning true keeps the key from
            // the field as well.
            QApplication::sendEvent(Matches, key);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
