/*
 * Shows a modal list of codes with a search line above it and gives back the first-column text of
 * the row the user accepts, or an empty string. The rows come ready made from the caller, or from
 * a company table of which the grid holds only part, fetched around a cursor as the user scrolls
 * or moves. What is typed is matched against the rows in the grid first; with a table behind the
 * list, a miss goes on to a seek on the code and then, where needed, to a walk of the rows. One
 * cursor serves both scrolling and searching, so each fetch first puts it back on a row at the
 * edge of the grid.
 */
#include "PickList.h"

#include "toolkit/CompanyTables.h"
#include "toolkit/Entry.h"
#include "toolkit/KeySearch.h"

#include "engine/Table.h"
#include "platform/ModuleString.h"
#include "platform/Ui.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace toolkit {

namespace {

// Up and down in the search line move through the grid, so the hands stay on the keys.
class SearchLine final : public QLineEdit
{
public:
    SearchLine(QTableWidget *grid, QWidget *parent) : QLineEdit(parent), m_grid(grid) {}

protected:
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

// Letters without their accents, in lower case: "Côté" and "cote" read alike.
QString folded(const QString &text)
{
    // Form D splits an accented letter into its base letter and a combining mark, so dropping the
    // nonspacing marks leaves "cote" of "Côté". A letter that has no such decomposition, like "œ",
    // stays as it is.
    QString out;
    for (const QChar c : text.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            out += c.toCaseFolded();
    return out;
}

// What a pick list's search finds: a row whose code begins with what is typed, or whose
// description has, for every typed word, a word beginning with it ("trem" finds "Marie
// Tremblay", "cote fils" "Boulangerie Côté et fils").
bool pickRowMatches(const QString &code, const QString &description, const QString &typed)
{
    const QString wanted = folded(typed.trimmed());
    // Blank input matches nothing here; without this test every code would begin with the empty
    // text and match.
    if (wanted.isEmpty())
        return false;
    if (folded(code).startsWith(wanted))
        return true;
    // Without its Unicode option \w covers ASCII only, so both texts are folded before they are
    // split: an unfolded "Côté" would fall apart into "C" and "t".
    static const QRegularExpression separators(QStringLiteral("[^\\w]+"));
    const QStringList words = folded(description).split(separators, Qt::SkipEmptyParts);
    const QStringList typedWords = wanted.split(separators, Qt::SkipEmptyParts);
    // Typed punctuation alone, such as "--", leaves no words. The loop below would then have
    // nothing to refuse and would accept every row.
    if (typedWords.isEmpty())
        return false;
    // Each typed word needs a word beginning with it, in whatever order: "fils cote" finds
    // "Boulangerie Côté et fils" too, while "cote x" does not.
    for (const QString &w : typedWords)
        if (std::none_of(words.cbegin(), words.cend(),
                         [&w](const QString &word) { return word.startsWith(w); }))
            return false;
    return true;
}

// The dialog around a pick list's grid: the search line above, OK and Cancel below.
struct PickDialog
{
    QDialog dialog;
    QTableWidget *grid = nullptr;
    QLineEdit *search = nullptr;

    PickDialog(const char *context, const QString &objectName, const QString &title,
               const QStringList &headings)
    {
        dialog.setObjectName(objectName);
        dialog.setWindowTitle(toolkit::tr(context, title));
        auto *layout = new QVBoxLayout(&dialog);
        // The grid, the search line and the buttons are children of `dialog` and are deleted with
        // it; the pointers kept here own nothing.
        grid = new QTableWidget(0, int(headings.size()), &dialog);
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
        // Made after the grid, because it passes its arrow and page keys on to it, though the
        // layout places it above.
        search = new SearchLine(grid, &dialog);
        search->setObjectName(QStringLiteral("Search"));
        search->setPlaceholderText(toolkit::tr("PickList", QStringLiteral("Type to search")));
        layout->addWidget(search);
        layout->addWidget(grid, 1);
        auto *buttons =
            new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OK"));
        buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("Cancel"));
        buttons->button(QDialogButtonBox::Cancel)
            ->setText(toolkit::tr("PickList", QStringLiteral("Cancel")));
        layout->addWidget(buttons);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        QObject::connect(grid, &QTableWidget::cellDoubleClicked, &dialog, &QDialog::accept);
        dialog.resize(480, 360);
    }

    // The first row at hand that matches `typed`: by its code first, then by its words.
    bool selectAtHand(const QString &typed)
    {
        // Two whole passes, so a code match further down beats a description match higher up: with
        // "tr" typed, a row coded TR1 wins over an earlier row described "Tremblay". Each pass
        // hands the other column over as empty text, which cannot match.
        for (const bool byCode : {true, false})
            for (int r = 0; r < grid->rowCount(); ++r) {
                const QTableWidgetItem *code = grid->item(r, 0);
                const QTableWidgetItem *description =
                    grid->columnCount() > 1 ? grid->item(r, 1) : nullptr;
                const bool match =
                    byCode ? code && pickRowMatches(code->text(), {}, typed)
                           : description && pickRowMatches({}, description->text(), typed);
                if (match) {
                    grid->setCurrentCell(r, 0);
                    return true;
                }
            }
        return false;
    }

    // Nothing matches what is typed: no row is current, so OK and Enter pick no one.
    void selectNone()
    {
        grid->clearSelection();
        grid->setCurrentItem(nullptr);
    }

    // The code of the accepted row. An empty string means that the user cancelled or that no row
    // was current.
    QString run()
    {
        // A first row is made current before the dialog opens, so Enter at once picks it; a row
        // already made current by the caller is kept.
        if (grid->rowCount() > 0 && grid->currentRow() < 0)
            grid->setCurrentCell(0, 0);
        search->setFocus();
        if (platform::ui().execDialog(dialog) != QDialog::Accepted || grid->currentRow() < 0)
            return {};
        return grid->item(grid->currentRow(), 0)->text();
    }
};

// A window of a table's rows in the grid, in key order, moved and widened from the cursor
// as the user scrolls or searches.
class CursorRows
{
public:
    // The first of `fields` is the key: it fills column 0, and the texts of that column are what
    // the cursor is later located by. `table` must outlive this object, which keeps a reference to
    // it and pointers to its fields.
    CursorRows(QTableWidget *grid, platform::Table &table, const QStringList &fields)
        : m_grid(grid), m_table(table), m_keyField(fields.first())
    {
        for (const QString &f : fields)
            m_fields << &m_table.fieldByName(f);
        // Reaching the last row at hand, row 99 of a first page of 100, fetches the rows after it;
        // reaching row 0 fetches those before. A move sideways within a row fetches nothing.
        m_current = QObject::connect(m_grid, &QTableWidget::currentCellChanged, m_grid,
                                     [this](int row, int, int previous) {
                                         if (row == previous || m_loading)
                                             return;
                                         platform::guarded([this, row] {
                                             if (row >= m_grid->rowCount() - 1)
                                                 fetchAfter();
                                             else if (row == 0)
                                                 fetchBefore();
                                         });
                                     });
        m_scrolled = QObject::connect(
            m_grid->verticalScrollBar(), &QScrollBar::valueChanged, m_grid, [this](int value) {
                if (m_loading)
                    return;
                platform::guarded([this, value] {
                    if (value == m_grid->verticalScrollBar()->maximum())
                        fetchAfter();
                    else if (value == m_grid->verticalScrollBar()->minimum())
                        fetchBefore();
                });
            });
    }

    ~CursorRows()
    {
        // The grid outlives this and may still move its current cell as it goes.
        QObject::disconnect(m_current);
        QObject::disconnect(m_scrolled);
    }
    CursorRows(const CursorRows &) = delete;
    CursorRows &operator=(const CursorRows &) = delete;

    // The rows from `key` on (from the first row without one), the key's row current.
    void loadFrom(const QVariant &key)
    {
        m_loading = true;
        m_grid->setRowCount(0);
        const bool found = key.isValid() && m_table.locate(m_keyField, key);
        if (!found)
            m_table.first();
        // Loading from the first row leaves nothing above. After a found key there may be rows
        // above, so the start counts as not reached until fetchBefore runs into it.
        m_atStart = !found;
        for (int n = 0; n < PageRows && !m_table.eof(); ++n, m_table.next())
            append(m_grid->rowCount());
        // The loop has already stepped past the last row it added, so a table of exactly 100 rows
        // is known to be at its end without another fetch.
        m_atEnd = m_table.eof();
        m_loading = false;
        // A key near the end of the table gives a short page: with 30 rows from the key on, up to
        // 70 are added above it. The key's row is then no longer row 0, which is why it is looked
        // for by its text below.
        if (m_grid->rowCount() < PageRows)
            fetchBefore(PageRows - m_grid->rowCount());
        for (int r = 0; r < m_grid->rowCount(); ++r)
            if (found && m_grid->item(r, 0)->text() == key.toString()) {
                m_grid->setCurrentCell(r, 0);
                m_grid->scrollToItem(m_grid->item(r, 0), QAbstractItemView::PositionAtTop);
                return;
            }
        if (m_grid->rowCount() > 0)
            m_grid->setCurrentCell(0, 0);
    }

private:
    // Rows read by one fetch, and the number loadFrom tries to reach by filling up from above the
    // key.
    static constexpr int PageRows = 100;

    void append(int row)
    {
        m_grid->insertRow(row);
        for (int c = 0; c < m_fields.size(); ++c)
            m_grid->setItem(row, c, new QTableWidgetItem(listText(*m_fields[c])));
    }

    void fetchAfter()
    {
        if (m_atEnd || m_grid->rowCount() == 0)
            return;
        m_loading = true;
        // A search may have left the cursor anywhere, so it returns to the last row shown and
        // steps past it before reading on. If that row can no longer be located nothing is added,
        // and m_atEnd stays false so that a later scroll tries again.
        if (m_table.locate(m_keyField, m_grid->item(m_grid->rowCount() - 1, 0)->text())) {
            m_table.next();
            for (int n = 0; n < PageRows && !m_table.eof(); ++n, m_table.next())
                append(m_grid->rowCount());
            m_atEnd = m_table.eof();
        }
        m_loading = false;
    }

    void fetchBefore(int rows = PageRows)
    {
        if (m_atStart || m_grid->rowCount() == 0)
            return;
        m_loading = true;
        int added = 0;
        if (m_table.locate(m_keyField, m_grid->item(0, 0)->text())) {
            m_table.prior();
            // The cursor walks backwards and each row goes in at the top, which keeps key order:
            // above row 50 comes 49, then 48 above that.
            for (; added < rows && !m_table.bof(); ++added, m_table.prior())
                append(0);
            m_atStart = m_table.bof();
        }
        QScrollBar *bar = m_grid->verticalScrollBar();
        bar->setValue(bar->value() + added); // the rows on screen stay where they were
        // Cleared only after the bar has moved, or its valueChanged could start another fetch from
        // within this one.
        m_loading = false;
    }

    QTableWidget *m_grid;
    platform::Table &m_table;
    QString m_keyField;
    QList<platform::Field *> m_fields;
    QMetaObject::Connection m_current, m_scrolled;
    // Set while the code itself fills the grid or moves its bar, so that the signals this causes
    // do not fetch rows.
    bool m_loading = false;
    bool m_atStart = true;
    bool m_atEnd = true;
};

} // namespace

// Each of `rows` begins with the code to return, followed by values in the order of `headings`.
// Values beyond the headings are dropped, and a short row leaves cells without an item, which
// selectAtHand allows for.
QString pickCode(const char *context, const QString &objectName, const QString &title,
                 const QStringList &headings, const QList<QStringList> &rows)
{
    PickDialog pick(context, objectName, title, headings);
    QTableWidget *grid = pick.grid;
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size() && c < headings.size(); ++c)
            grid->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    // textEdited reports the user's typing only, not text set by code. Emptying the line leaves
    // the current row as it is.
    QObject::connect(pick.search, &QLineEdit::textEdited, grid, [&pick](const QString &typed) {
        if (!typed.trimmed().isEmpty() && !pick.selectAtHand(typed))
            pick.selectNone();
    });
    return pick.run();
}

QString pickFromTable(const char *context, const QString &objectName, const QString &title,
                      const QStringList &headings, const Session &session,
                      const platform::TableSchema &schema, const QStringList &fields)
{
    // Declared before the dialog and the row window so that it is destroyed after them: `rows`
    // refers to it and to its fields.
    platform::Table table;
    openCompanyTable(table, session, schema, true, fields);
    PickDialog pick(context, objectName, title, headings);
    CursorRows rows(pick.grid, table, fields);
    rows.loadFrom({});
    const platform::Field &key = table.fieldByName(fields.first());
    // Only a text key gets a prefix search. With another type of key this stays empty, and the
    // typed text is located as a whole value instead.
    std::optional<KeySearch> codes;
    if (key.def().type == platform::FieldType::Text)
        codes.emplace(table, fields.first());
    QTimer sampler; // the code search reads its sample while the list waits for the user
    // With an interval of 0 the timer fires on each pass of the event loop, so sampling goes on in
    // small steps between the user's keys. It stops when the sample is complete, or when a step
    // fails, rather than repeating the failure.
    QObject::connect(&sampler, &QTimer::timeout, &pick.dialog, [&] {
        if (!codes || !platform::guarded([&] {
                if (codes->sampleSome(4)) {
                    sampler.stop();
                    pick.dialog.setProperty("searchReady", true);
                }
            }))
            sampler.stop();
    });
    if (codes)
        sampler.start(0);
    QObject::connect(pick.search, &QLineEdit::textEdited, pick.grid, [&](const QString &typed) {
        // A match among the rows in the grid, by code or by words, ends the search here, before
        // any seek or walk of the table.
        if (typed.trimmed().isEmpty() || pick.selectAtHand(typed))
            return;
        platform::guarded([&] {
            std::optional<QString> found;
            for (const QString &prefix : {typed.toUpper(), typed})
                if (codes && !found)
                    found = codes->seekPrefix(prefix);
            // The code is taken as the field gives it and not as typed, because loadFrom compares
            // it with the texts in the grid.
            if (!codes && table.locate(fields.first(), typed))
                found = key.asString();
            // Descriptions have no index, nor codes the cursor is not ordered by: their search
            // walks the cursor.
            const bool byCode = !codes || !codes->ordered();
            // The second field, if there is one, is taken as the description; later fields are
            // shown but not searched.
            const platform::Field *description =
                fields.size() > 1 ? &table.fieldByName(fields[1]) : nullptr;
            if (!found && (byCode || description))
                for (table.first(); !found && !table.eof(); table.next())
                    if (pickRowMatches(byCode ? key.asString() : QString(),
                                       description ? description->asString() : QString(), typed))
                        found = key.asString();
            // The grid is loaded afresh around the row found, so rows fetched earlier give way to
            // those near it.
            if (found)
                rows.loadFrom(*found);
            else
                pick.selectNone();
        });
    });
    return pick.run();
}

// Reads the whole table in one pass, in cursor order. `keep` sees the cursor on the row in
// question and must leave it there, as the values are read from the same cursor afterwards; an
// empty `keep` takes every row.
QList<QStringList> pickRows(const Session &session, const platform::TableSchema &schema,
                            const QStringList &fields,
                            const std::function<bool(platform::Table &)> &keep)
{
    platform::Table t;
    openCompanyTable(t, session, schema, true, fields);
    QList<QStringList> rows;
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
    // An empty code is what a cancelled pick returns, so the caller's string then keeps its value.
    if (!result || code.isEmpty())
        return;
    platform::assignModuleString(*result, code);
}

} // namespace toolkit
