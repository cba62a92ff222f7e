// Maintenance of financial statements: a statement's titles and kind, and its lines (headings,
// ranges of accounts, the year's net income, subtotals), edited in memory and saved whole.
#include "toolkit/Confirm.h"
#include "toolkit/Entry.h"
#include "toolkit/Mnemonics.h"

#include "ledger/Statements.h"
#include "platform/Error.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Edits the financial statements of one company and stores each as a whole. StatementWindow loads
// the definitions into m_list and works on m_def, a copy of the one shown; the fields and line
// buttons change that copy, and save writes it to the store and back into m_list. Choosing another
// statement, starting a new one and closing pass through settle, which asks about unsaved changes.
// m_loading is raised while code fills the widgets, so that their signals are not taken for the
// user's changes.
const char *const Context = "glfs";

using ledger::StatementDefinition;
using ledger::StatementLine;
using Kind = ledger::StatementLineKind;

QString tx(const QString &english)
{
    return toolkit::tr(Context, english);
}

const Kind kinds[] = {Kind::Heading, Kind::Accounts, Kind::NetIncome, Kind::Subtotal};

QString kindCaption(Kind kind)
{
    switch (kind) {
    case Kind::Heading:
        return tx(QStringLiteral("Heading"));
    case Kind::Accounts:
        return tx(QStringLiteral("Accounts"));
    case Kind::NetIncome:
        return tx(QStringLiteral("Net income"));
    case Kind::Subtotal:
        return tx(QStringLiteral("Subtotal"));
    }
    return {};
}

// Two pairs must stay in step: item i of m_choice with m_list[i], and row i of m_grid with
// m_def.lines[i]. Code that adds, removes or swaps on one side has to do the same on the other.
class StatementWindow final : public QDialog
{
public:
    // The store is kept by reference and must outlive the window.
    StatementWindow(ledger::Statements &statements, bool french)
        : m_statements(statements), m_french(french)
    {
        setObjectName(QStringLiteral("glfs"));
        setWindowTitle(tx(QStringLiteral("Maintenance of financial statements")));
        auto *column = new QVBoxLayout(this);
        auto *form = new QFormLayout;
        column->addLayout(form);

        m_choice = new QComboBox(this);
        m_choice->setObjectName(QStringLiteral("Statement"));
        form->addRow(tx(QStringLiteral("Statement")), m_choice);
        m_title = lineEdit("Title", 60);
        form->addRow(tx(QStringLiteral("Title")), m_title);
        m_titleFr = lineEdit("FrenchTitle", 60);
        form->addRow(tx(QStringLiteral("French title")), m_titleFr);
        m_sheet = new QComboBox(this);
        m_sheet->setObjectName(QStringLiteral("StatementKind"));
        // showStatement selects these by position, 0 for a balance sheet and 1 for an income
        // statement, so their order must not change. The bool in the item data is what is read
        // back.
        m_sheet->addItem(tx(QStringLiteral("Balance sheet")), true);
        m_sheet->addItem(tx(QStringLiteral("Income statement")), false);
        form->addRow(tx(QStringLiteral("Kind of statement")), m_sheet);

        m_grid = new QTableWidget(0, 6, this);
        m_grid->setObjectName(QStringLiteral("Lines"));
        m_grid->setHorizontalHeaderLabels(
            {tx(QStringLiteral("Line")), tx(QStringLiteral("Caption")), tx(QStringLiteral("From")),
             tx(QStringLiteral("To")), tx(QStringLiteral("Level")), tx(QStringLiteral("Sign"))});
        // The grid only displays the lines; they are changed in the fields below it, which write
        // to m_def.
        m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
        m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
        m_grid->verticalHeader()->hide();
        // Lets eventFilter see Insert and Delete before the grid handles them.
        m_grid->installEventFilter(this);
        auto *gridLabel = new QLabel(tx(QStringLiteral("Lines")), this);
        gridLabel->setBuddy(m_grid);
        form->addRow(gridLabel, m_grid);

        m_kind = new QComboBox(this);
        m_kind->setObjectName(QStringLiteral("LineKind"));
        for (Kind k : kinds)
            m_kind->addItem(kindCaption(k), int(k));
        form->addRow(tx(QStringLiteral("Kind of line")), m_kind);
        m_caption = lineEdit("Caption", 60);
        form->addRow(tx(QStringLiteral("Caption")), m_caption);
        m_captionFr = lineEdit("FrenchCaption", 60);
        form->addRow(tx(QStringLiteral("French caption")), m_captionFr);
        m_from = lineEdit("From", 9);
        m_to = lineEdit("To", 9);
        // Nine digits, up to 999999999, still fit in an int. An emptied field is read by toInt as
        // 0, which check refuses as the first account of a range.
        for (QLineEdit *e : {m_from, m_to})
            e->setValidator(new QIntValidator(0, 999999999, e));
        auto *range = new QHBoxLayout;
        range->addWidget(m_from);
        auto *toLabel = new QLabel(tx(QStringLiteral("to")), this);
        toLabel->setBuddy(m_to);
        range->addWidget(toLabel);
        range->addWidget(m_to);
        auto *fromLabel = new QLabel(tx(QStringLiteral("Range of accounts")), this);
        fromLabel->setBuddy(m_from);
        form->addRow(fromLabel, range);
        m_level = new QSpinBox(this);
        m_level->setObjectName(QStringLiteral("Level"));
        // showLine limits a stored level to the same 1 to 9; change both together.
        m_level->setRange(1, 9);
        m_level->setToolTip(
            tx(QStringLiteral("A subtotal adds the lines since the last subtotal of its level "
                              "or a higher one")));
        form->addRow(tx(QStringLiteral("Subtotal level")), m_level);
        m_credit = new QCheckBox(tx(QStringLiteral("Credit balances s&hown positive")), this);
        m_credit->setObjectName(QStringLiteral("Credit"));
        m_detail = new QCheckBox(tx(QStringLiteral("One row &per account")), this);
        m_detail->setObjectName(QStringLiteral("Detail"));
        auto *flags = new QHBoxLayout;
        flags->addWidget(m_credit);
        flags->addWidget(m_detail);
        form->addRow(flags);

        auto *buttons = new QHBoxLayout;
        column->addLayout(buttons);
        QList<QPushButton *> all;
        // Makes one button and connects it to a member function. The connected lambda copies this
        // and slot, as it outlives the constructor, and runs the slot inside guarded so that an
        // error thrown by save or check does not leave the Qt slot.
        auto button = [&](const char *name, const char *caption, void (StatementWindow::*slot)()) {
            auto *b = new QPushButton(tx(QString::fromLatin1(caption)), this);
            b->setObjectName(QString::fromLatin1(name));
            // Enter belongs to keyPressEvent, which goes on to the next field; an auto-default
            // button would offer to take it.
            b->setAutoDefault(false);
            connect(b, &QPushButton::clicked, this,
                    [this, slot] { platform::guarded([this, slot] { (this->*slot)(); }); });
            buttons->addWidget(b);
            all << b;
        };
        button("NewStatement", QT_TRANSLATE_NOOP(Context, "&New statement"),
               &StatementWindow::newStatement);
        button("DeleteStatement", QT_TRANSLATE_NOOP(Context, "Delete state&ment"),
               &StatementWindow::deleteStatement);
        button("Add", QT_TRANSLATE_NOOP(Context, "&Add line"), &StatementWindow::addLine);
        button("DeleteLine", QT_TRANSLATE_NOOP(Context, "&Delete line"),
               &StatementWindow::deleteLine);
        button("Up", QT_TRANSLATE_NOOP(Context, "Move &up"), &StatementWindow::moveUp);
        button("Down", QT_TRANSLATE_NOOP(Context, "Move do&wn"), &StatementWindow::moveDown);
        button("Save", QT_TRANSLATE_NOOP(Context, "&Save"), &StatementWindow::saveClicked);
        button("Close", QT_TRANSLATE_NOOP(Context, "C&lose"), &StatementWindow::closeClicked);
        toolkit::assignMnemonics(*this, all);

        connect(m_choice, &QComboBox::currentIndexChanged, this,
                [this](int index) { platform::guarded([&] { choose(index); }); });
        // Typing goes straight into m_def. The entry in m_choice keeps its old text until save.
        connect(m_title, &QLineEdit::textEdited, this, [this](const QString &t) {
            m_def.title = t;
            edited();
        });
        connect(m_titleFr, &QLineEdit::textEdited, this, [this](const QString &t) {
            m_def.titleFr = t;
            edited();
        });
        // A combo box also signals when code sets its index, hence the test of m_loading. The
        // title fields use textEdited, which setText does not raise, and need none.
        connect(m_sheet, &QComboBox::currentIndexChanged, this, [this] {
            if (m_loading)
                return;
            m_def.balanceSheet = m_sheet->currentData().toBool();
            edited();
        });
        // The fields follow the grid's current row, whether the user or the code moved it.
        connect(m_grid, &QTableWidget::currentCellChanged, this,
                [this](int row) { showLine(row); });
        // The common path for the line fields: apply the change to the current line of m_def,
        // redraw its grid row, enable what its kind uses and mark the statement changed. Nothing
        // happens while showLine is filling the fields or when no line is current. The connections
        // hold copies of this lambda, since the local one ends with the constructor.
        auto lineChanged = [this](const std::function<void(StatementLine &)> &change) {
            const int row = m_grid->currentRow();
            if (m_loading || row < 0 || row >= m_def.lines.size())
                return;
            change(m_def.lines[row]);
            fillGridRow(row);
            enableLineFields();
            edited();
        };
        // Only the kind changes. A range typed under Accounts stays in the line when Heading is
        // chosen, is merely hidden in the grid, and shows again if the kind is set back.
        connect(m_kind, &QComboBox::currentIndexChanged, this, [this, lineChanged] {
            lineChanged([this](StatementLine &l) { l.kind = Kind(m_kind->currentData().toInt()); });
        });
        connect(m_caption, &QLineEdit::textEdited, this, [lineChanged](const QString &t) {
            lineChanged([&t](StatementLine &l) { l.caption = t; });
        });
        connect(m_captionFr, &QLineEdit::textEdited, this, [lineChanged](const QString &t) {
            lineChanged([&t](StatementLine &l) { l.captionFr = t; });
        });
        connect(m_from, &QLineEdit::textEdited, this, [lineChanged](const QString &t) {
            lineChanged([&t](StatementLine &l) { l.from = t.toInt(); });
        });
        connect(m_to, &QLineEdit::textEdited, this, [lineChanged](const QString &t) {
            lineChanged([&t](StatementLine &l) { l.to = t.toInt(); });
        });
        connect(m_level, &QSpinBox::valueChanged, this,
                [lineChanged](int v) { lineChanged([v](StatementLine &l) { l.level = v; }); });
        connect(m_credit, &QCheckBox::toggled, this, [lineChanged](bool on) {
            lineChanged([on](StatementLine &l) { l.creditPositive = on; });
        });
        connect(m_detail, &QCheckBox::toggled, this,
                [lineChanged](bool on) { lineChanged([on](StatementLine &l) { l.detail = on; }); });

        // Comes last because showing the first statement writes into the widgets made above.
        m_list = m_statements.definitions();
        fillChoice(0);
        resize(760, 560);
    }

protected:
    // Escape and the window's own close: unsaved changes are asked about first.
    void reject() override
    {
        // If settle returns false, QDialog::reject is not called and the window stays open.
        if (settle())
            QDialog::reject();
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        // Enter goes to the next field, as in the other maintenance windows.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
            !qobject_cast<QPushButton *>(focusWidget())) {
            focusNextChild();
            return;
        }
        // Other keys, and Enter while a button has the focus, are left to QDialog; Escape gets to
        // reject this way.
        QDialog::keyPressEvent(event);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only keys pressed in the grid are taken, so Delete in a text field still deletes a
        // character.
        if (watched == m_grid && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Insert || key == Qt::Key_Delete) {
                platform::guarded([&] { key == Qt::Key_Insert ? addLine() : deleteLine(); });
                // True stops the event here, so the grid does not handle the same key as well.
                return true;
            }
        }
        return QDialog::eventFilter(watched, event);
    }

private:
    QLineEdit *lineEdit(const char *name, int length)
    {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(length);
        return e;
    }

    // The French title is used only in a French session and when it is not blank. A statement with
    // no title still needs a readable entry in the list, hence the fallback text.
    QString titleOf(const StatementDefinition &d) const
    {
        const QString t = m_french && !d.titleFr.trimmed().isEmpty() ? d.titleFr : d.title;
        return t.trimmed().isEmpty() ? tx(QStringLiteral("(new statement)")) : t;
    }

    // Rebuilds the combo box from m_list and shows the statement at index, or the nearest one that
    // exists. With an empty list, showStatement gets -1 and offers a blank form.
    void fillChoice(int index)
    {
        m_loading = true;
        m_choice->clear();
        for (const StatementDefinition &d : std::as_const(m_list))
            m_choice->addItem(titleOf(d));
        m_loading = false;
        // No statement is shown for the moment, so if setting the index below leads to choose, it
        // neither returns early nor asks about changes.
        m_shown = -1;
        // After deleting the last of three statements index is 2 and the list has two, so qBound
        // gives 1.
        if (!m_list.isEmpty())
            m_choice->setCurrentIndex(qBound(0, index, int(m_list.size()) - 1));
        // Called outright, since the combo box does not signal when the index is already the
        // wanted one.
        showStatement(m_choice->currentIndex());
    }

    // Another statement chosen: the one shown is settled first, or the choice goes back.
    void choose(int index)
    {
        // While code moves the combo box, or when the choice is set back, there is nothing to
        // load.
        if (m_loading || index == m_shown)
            return;
        if (m_shown >= 0 && !settle()) {
            // The combo box already shows the new choice. Putting it back raises the same signal,
            // which m_loading makes choose ignore.
            m_loading = true;
            m_choice->setCurrentIndex(m_shown);
            m_loading = false;
            return;
        }
        showStatement(index);
    }

    // Makes a fresh working copy of a statement and fills the form from it. Whatever m_def held is
    // dropped, so callers settle unsaved changes first.
    void showStatement(int index)
    {
        m_shown = index;
        // An index outside the list gives an empty definition, which can be typed into; save then
        // appends it as a new statement.
        m_def = index >= 0 && index < m_list.size() ? m_list[index] : StatementDefinition{};
        m_changed = false;
        m_loading = true;
        m_title->setText(m_def.title);
        m_titleFr->setText(m_def.titleFr);
        m_sheet->setCurrentIndex(m_def.balanceSheet ? 0 : 1);
        m_grid->setRowCount(int(m_def.lines.size()));
        for (int row = 0; row < m_def.lines.size(); ++row)
            fillGridRow(row);
        m_loading = false;
        // Row -1 leaves the grid with no current line when the statement has none.
        m_grid->setCurrentCell(m_def.lines.isEmpty() ? -1 : 0, 0);
        // If the row number is the same as before, the grid does not signal, although the line is
        // another one.
        showLine(m_grid->currentRow());
    }

    // Redraws one row from m_def, so the line must already be in m_def.lines when this is called.
    // Columns that the line's kind does not use are left blank.
    void fillGridRow(int row)
    {
        const StatementLine &l = m_def.lines[row];
        const bool range = l.kind == Kind::Accounts;
        const QString caption =
            m_french && !l.captionFr.trimmed().isEmpty() ? l.captionFr : l.caption;
        // The cells follow the order of the header labels. An Accounts line from 1000 to 1999
        // without credit shown positive gives its kind, its caption, 1000, 1999, a blank level and
        // Dr +.
        const QStringList cells{kindCaption(l.kind),
                                caption,
                                range ? QString::number(l.from) : QString(),
                                range ? QString::number(l.to) : QString(),
                                l.kind == Kind::Subtotal ? QString::number(l.level) : QString(),
                                l.kind == Kind::Heading ? QString()
                                : l.creditPositive      ? tx(QStringLiteral("Cr +"))
                                                        : tx(QStringLiteral("Dr +"))};
        for (int c = 0; c < cells.size(); ++c) {
            // A row just inserted has no items yet; they are made on first use and then reused.
            QTableWidgetItem *item = m_grid->item(row, c);
            if (!item) {
                item = new QTableWidgetItem;
                m_grid->setItem(row, c, item);
            }
            item->setText(cells[c]);
        }
    }

    // Puts one line in the fields. A row outside the lines, such as -1 for an empty grid, clears
    // the fields and disables them.
    void showLine(int row)
    {
        const bool valid = row >= 0 && row < m_def.lines.size();
        const StatementLine l = valid ? m_def.lines[row] : StatementLine{};
        // May run while m_loading is already set, when the grid changes its current row during a
        // fill. Restoring the earlier value, not false, keeps the outer fill protected.
        const bool wasLoading = m_loading;
        m_loading = true;
        m_kind->setCurrentIndex(qMax(0, m_kind->findData(int(l.kind))));
        m_caption->setText(l.caption);
        m_captionFr->setText(l.captionFr);
        // 0 means no account has been given and is shown as an empty field.
        m_from->setText(l.from ? QString::number(l.from) : QString());
        m_to->setText(l.to ? QString::number(l.to) : QString());
        m_level->setValue(qBound(1, l.level, 9));
        m_credit->setChecked(l.creditPositive);
        m_detail->setChecked(l.detail);
        m_loading = wasLoading;
        // All are enabled or disabled first; for a valid line enableLineFields then takes away
        // those its kind does not use.
        for (QWidget *w : lineFields())
            w->setEnabled(valid);
        if (valid)
            enableLineFields();
    }

    QList<QWidget *> lineFields() const
    {
        return {m_kind, m_caption, m_captionFr, m_from, m_to, m_level, m_credit, m_detail};
    }

    // Only what the kind of line uses can be typed.
    void enableLineFields()
    {
        // Reads the kind from the combo box and not from the line, so the box must be set before
        // this is called.
        const Kind k = Kind(m_kind->currentData().toInt());
        m_from->setEnabled(k == Kind::Accounts);
        m_to->setEnabled(k == Kind::Accounts);
        m_detail->setEnabled(k == Kind::Accounts);
        m_level->setEnabled(k == Kind::Subtotal);
        m_credit->setEnabled(k != Kind::Heading);
    }

    void edited()
    {
        if (!m_loading)
            m_changed = true;
    }

    // Inserts a blank line after the current one, or at the end when none is current: with row 1
    // current the new line becomes row 2.
    void addLine()
    {
        const int at =
            m_grid->currentRow() < 0 ? int(m_def.lines.size()) : m_grid->currentRow() + 1;
        StatementLine l;
        // A new line starts with the sign of the line above it, as neighbouring lines often share
        // it.
        if (at > 0)
            l.creditPositive = m_def.lines[at - 1].creditPositive;
        // The line goes into m_def before the grid row is made, because fillGridRow reads it from
        // there.
        m_def.lines.insert(at, l);
        m_loading = true;
        m_grid->insertRow(at);
        fillGridRow(at);
        m_loading = false;
        m_grid->setCurrentCell(at, 0);
        showLine(at);
        m_changed = true;
        m_kind->setFocus();
    }

    // Removes the current line without asking; the stored statement is unchanged until save.
    void deleteLine()
    {
        const int row = m_grid->currentRow();
        if (row < 0 || row >= m_def.lines.size())
            return;
        m_def.lines.removeAt(row);
        m_loading = true;
        m_grid->removeRow(row);
        m_loading = false;
        // Stays at the same place, or goes to the new last line: removing row 2 of three lines
        // gives qMin(2, 1) = 1. With no line left the result is -1.
        m_grid->setCurrentCell(qMin(row, int(m_def.lines.size()) - 1), 0);
        // The next line has moved up into the same row number, so the grid's signal cannot be
        // relied on to refresh the fields.
        showLine(m_grid->currentRow());
        m_changed = true;
    }

    // Swaps the current line with its neighbour and redraws both rows. A move beyond either end
    // does nothing and does not mark a change.
    void move(int by)
    {
        const int row = m_grid->currentRow();
        const int to = row + by;
        if (row < 0 || to < 0 || to >= m_def.lines.size())
            return;
        m_def.lines.swapItemsAt(row, to);
        fillGridRow(row);
        fillGridRow(to);
        // The selection follows the moved line, so the button can be pressed again for it.
        m_grid->setCurrentCell(to, 0);
        m_changed = true;
    }
    void moveUp() { move(-1); }
    void moveDown() { move(1); }

    // Refuses a statement that cannot be printed as it stands, focused where it is wrong.
    void check()
    {
        // Called by save before anything is stored. The focus is set before the throw, so the user
        // lands on the field to correct.
        if (m_def.title.trimmed().isEmpty()) {
            m_title->setFocus();
            throw platform::Error(tx(QStringLiteral("The statement has no title.")));
        }
        for (int i = 0; i < m_def.lines.size(); ++i) {
            const StatementLine &l = m_def.lines[i];
            const bool range = l.kind == Kind::Accounts;
            // An Accounts line with one row per account may go without a caption; other lines need
            // one.
            if (l.caption.trimmed().isEmpty() && !(range && l.detail)) {
                // Making the line current also fills the fields with it, so the focus set next is
                // on the right line.
                m_grid->setCurrentCell(i, 0);
                m_caption->setFocus();
                throw platform::Error(tx(QStringLiteral("Line %1 has no caption.")).arg(i + 1));
            }
            // An empty first account is 0 and is refused, as is an empty last one, since 0 is
            // below any valid first account. A single account is written as 4000 to 4000 and
            // passes.
            if (range && (l.from <= 0 || l.to < l.from)) {
                m_grid->setCurrentCell(i, 0);
                m_from->setFocus();
                throw platform::Error(
                    tx(QStringLiteral("Line %1: the accounts run from a first account to a last "
                                      "one, the first not after the last."))
                        .arg(i + 1));
            }
        }
    }

    // If check or the store throws, m_changed stays true and the statement still counts as
    // unsaved.
    void save()
    {
        check();
        // The number the store returns is kept, so that the next save and a deletion refer to the
        // same stored statement.
        m_def.number = m_statements.save(m_def);
        if (m_shown < 0 || m_shown >= m_list.size()) {
            // Typed with no statement left in the list: a new one.
            m_list.append(m_def);
            m_shown = int(m_list.size()) - 1;
            m_loading = true;
            m_choice->addItem(titleOf(m_def));
            m_choice->setCurrentIndex(m_shown);
            m_loading = false;
        }
        // The working copy becomes the list's version, which showStatement reads when the
        // statement is chosen again.
        m_list[m_shown] = m_def;
        m_changed = false;
        m_loading = true;
        // The title may have been changed, and the entry is renamed only here.
        m_choice->setItemText(m_shown, titleOf(m_def));
        m_loading = false;
    }

    // Tells settle whether the save went through, so that a refused statement is not left behind.
    bool trySave()
    {
        return platform::guarded([this] { save(); });
    }
    void saveClicked() { save(); }
    // Takes the same way out as Escape, with the same question about changes.
    void closeClicked() { reject(); }

    // True when nothing is left unsaved: saved, given up, or never changed.
    bool settle()
    {
        if (!m_changed)
            return true;
        switch (toolkit::askYesNoCancel(
            this,
            tx(QStringLiteral("Save the changes to the statement \"%1\"?")).arg(titleOf(m_def)))) {
        case toolkit::Answer::Yes:
            return trySave();
        case toolkit::Answer::No:
            // Number 0, in the working copy and in the list, marks a statement that was not
            // stored. It is taken out of both m_list and m_choice, and m_shown becomes -1 because
            // its place no longer exists.
            if (m_def.number == 0 && m_shown >= 0 && m_shown < m_list.size() &&
                m_list[m_shown].number == 0) {
                // A new statement given up is not kept in the list either.
                m_list.removeAt(m_shown);
                m_loading = true;
                m_choice->removeItem(m_shown);
                m_loading = false;
                m_shown = -1;
            }
            // m_def still holds the rejected changes; the callers replace it or close the window.
            m_changed = false;
            return true;
        case toolkit::Answer::Cancel:
            break;
        }
        return false;
    }

    // Adds a blank statement to the list in memory only; it reaches the store with the first save.
    // Left untouched it does not count as changed, so no question is asked about it.
    void newStatement()
    {
        if (!settle())
            return;
        StatementDefinition d;
        // Takes over the kind of the statement shown before.
        d.balanceSheet = m_def.balanceSheet;
        m_list.append(d);
        m_loading = true;
        m_choice->addItem(titleOf(d));
        m_choice->setCurrentIndex(int(m_list.size()) - 1);
        m_loading = false;
        // choose ignored the new index because m_loading was set, so the statement is shown from
        // here.
        showStatement(int(m_list.size()) - 1);
        m_title->setFocus();
    }

    // After confirmation, unsaved changes go together with the statement; settle is not asked.
    void deleteStatement()
    {
        if (m_shown < 0 || m_shown >= m_list.size())
            return;
        if (!toolkit::confirm(
                this, tx(QStringLiteral("Delete the statement \"%1\"?")).arg(titleOf(m_def))))
            return;
        // Only a statement with a number is in the store. If remove throws, the list below is not
        // touched.
        if (m_def.number != 0)
            m_statements.remove(m_def.number);
        m_list.removeAt(m_shown);
        m_changed = false;
        // The index is passed by value, so fillChoice may reset m_shown and still show the
        // statement that took this place.
        fillChoice(m_shown);
    }

    ledger::Statements &m_statements;
    bool m_french;
    QList<StatementDefinition> m_list;
    StatementDefinition m_def; // the one shown, as edited
    // Index in m_list and m_choice of the statement in m_def; -1 when it belongs to neither.
    int m_shown = -1;
    // Set by changes the user makes to m_def; cleared by showing, saving or giving up a statement.
    bool m_changed = false;
    // True while code, not the user, is setting widgets.
    bool m_loading = false;
    QComboBox *m_choice = nullptr;
    QLineEdit *m_title = nullptr;
    QLineEdit *m_titleFr = nullptr;
    QComboBox *m_sheet = nullptr;
    QTableWidget *m_grid = nullptr;
    QComboBox *m_kind = nullptr;
    QLineEdit *m_caption = nullptr;
    QLineEdit *m_captionFr = nullptr;
    QLineEdit *m_from = nullptr;
    QLineEdit *m_to = nullptr;
    QSpinBox *m_level = nullptr;
    QCheckBox *m_credit = nullptr;
    QCheckBox *m_detail = nullptr;
};

// statements is declared before the window, so it is destroyed after the window that refers to it.
bool run(const toolkit::Session &session)
{
    ledger::Statements statements(session.companyFolder());
    StatementWindow window(statements, session.french());
    platform::ui().execDialog(window);
    return true;
}

} // namespace

int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
