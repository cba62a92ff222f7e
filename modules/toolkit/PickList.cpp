/*
 * Lets the user choose one row of a lookup and hands its code back. pickRows() turns table rows
 * into lists of text, pickCode() shows such lists in a grid and returns column 0 of the chosen
 * row, and answerLookup() stores that text for the caller. An empty string means "nothing chosen"
 * along this whole path, so a cancelled dialog and an empty list end the same way.
 */
#include "PickList.h"

#include "toolkit/CompanyTables.h"
#include "toolkit/Entry.h"

#include "platform/ModuleString.h"
#include "platform/Table.h"
#include "platform/Ui.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace toolkit {

namespace {

// Up and down in the search line move through the grid, so the hands stay on the keys.
class SearchLine final : public QLineEdit
{
public:
    SearchLine(QTableWidget *grid, QWidget *parent) : QLineEdit(parent), m_grid(grid) {}

protected:
    // The four keys are sent straight to the grid, which acts on them without having the focus.
    // The return keeps the line edit from handling them as well; Left, Right and text keys still
    // edit the search text.
    void keyPressEvent(QKeyEvent *event) override
    {
        const int key = event->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
            key == Qt::Key_PageDown) {
            QCoreApplication::sendEvent(m_grid, event);
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

private:
    QTableWidget *m_grid;
};

} // namespace

QString pickCode(const char *context, const QString &objectName, const QString &title,
                 const QStringList &headings, const QList<QStringList> &rows)
{
    QDialog dialog;
    dialog.setObjectName(objectName);
    dialog.setWindowTitle(toolkit::tr(context, title));
    auto *layout = new QVBoxLayout(&dialog);
    auto *grid = new QTableWidget(int(rows.size()), int(headings.size()), &dialog);
    grid->setObjectName(QStringLiteral("Grid"));
    QStringList captions;
    for (const QString &h : headings)
        captions << toolkit::tr(context, h);
    grid->setHorizontalHeaderLabels(captions);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    // Cells beyond the headings are dropped, and a row shorter than the headings leaves cells
    // without an item. That is why the search below tests the item pointer before reading its
    // text.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size() && c < headings.size(); ++c)
            grid->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    // Created after the grid because it needs the grid's pointer, yet added to the layout first so
    // that it stands above it.
    auto *search = new SearchLine(grid, &dialog);
    search->setObjectName(QStringLiteral("Search"));
    search->setPlaceholderText(toolkit::tr("PickList", QStringLiteral("Type to search")));
    layout->addWidget(search);
    layout->addWidget(grid, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("Cancel"));
    buttons->button(QDialogButtonBox::Cancel)
        ->setText(toolkit::tr("PickList", QStringLiteral("Cancel")));
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(grid, &QTableWidget::cellDoubleClicked, &dialog, &QDialog::accept);
    // Column 0 is scanned over all rows before column 1, so a code match beats a description match
    // higher up. With rows (A1, Bolts) and (B2, Nuts), typing "b" selects B2. Without a match, or
    // once the line is emptied, the current row stays.
    QObject::connect(search, &QLineEdit::textEdited, grid, [grid](const QString &typed) {
        if (typed.isEmpty())
            return;
        for (int c = 0; c < grid->columnCount() && c < 2; ++c)
            for (int r = 0; r < grid->rowCount(); ++r)
                if (QTableWidgetItem *cell = grid->item(r, c);
                    cell && cell->text().startsWith(typed, Qt::CaseInsensitive)) {
                    grid->setCurrentCell(r, 0);
                    return;
                }
    });
    // A current row from the start lets OK answer at once with the first row. An empty grid keeps
    // row -1, which the test after the dialog turns into an empty answer.
    if (grid->rowCount() > 0)
        grid->setCurrentCell(0, 0);
    search->setFocus();
    dialog.resize(480, 360);
    if (platform::ui().execDialog(dialog) != QDialog::Accepted || grid->currentRow() < 0)
        return {};
    return grid->item(grid->currentRow(), 0)->text();
}

QList<QStringList> pickRows(const Session &session, const platform::TableSchema &schema,
                            const QStringList &fields,
                            const std::function<bool(platform::Table &)> &keep)
{
    platform::Table t;
    openCompanyTable(t, session, schema, true, fields);
    QList<QStringList> rows;
    // keep is called with the table standing on the row to judge, and the same position is read
    // afterwards, so it must not move the table. Cells follow the order of fields, so the code
    // field has to come first for pickCode().
    for (t.first(); !t.eof(); t.next()) {
        if (keep && !keep(t))
            continue;
        QStringList row;
        for (const QString &f : fields)
            row << listText(t.fieldByName(f));
        rows << row;
    }
    return rows;
}

void answerLookup(const char **result, const QString &code)
{
    if (!result || code.isEmpty())
        return;
    platform::assignModuleString(*result, code);
}

} // namespace toolkit
