#include "MaintenanceWindow.h"

#include "toolkit/Confirm.h"
#include "toolkit/Entry.h"
#include "toolkit/FieldText.h"
#include "toolkit/KeySearch.h"
#include "toolkit/Mnemonics.h"

#include "maskedit/BrevantMask.h"
#include "platform/Error.h"
#include "platform/Localisation.h"
#include "platform/Ui.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace toolkit {

namespace {

// The grid holds a window of the table's rows, fetched from the engine's key-ordered cursor
// as the user scrolls; type-to-search asks the window for the row, which looks in the engine.
// Each key press brings one character: they add up to the text searched for until the user
// pauses longer than the platform's keyboard interval or moves by another key.
class SearchGrid final : public QTableWidget
{
public:
    SearchGrid(std::function<void(const QString &)> search, QWidget *parent)
        : QTableWidget(parent), m_search(std::move(search))
    {
    }
    void keyboardSearch(const QString &search) override
    {
        if (search.isEmpty())
            return;
        if (!m_since.isValid() || m_since.elapsed() > QApplication::keyboardInputInterval())
            m_typed.clear();
        m_typed += search;
        m_since.start();
        m_search(m_typed);
    }
    void forgetTyped() { m_typed.clear(); }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const QString text = event->text();
        if (text.isEmpty() || !text.front().isPrint() ||
            (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
            m_typed.clear();
        QTableWidget::keyPressEvent(event);
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        m_typed.clear();
        QTableWidget::focusOutEvent(event);
    }

private:
    std::function<void(const QString &)> m_search;
    QString m_typed;
    QElapsedTimer m_since;
};

// A key that changes the text of a line edit it reaches.
bool changesText(const QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut) ||
        event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo))
        return true;
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        return true;
    const QString text = event->text();
    return !text.isEmpty() && text.front().isPrint() &&
           !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
}

// How long "Saved" stays under the form.
constexpr int StatusMilliseconds = 4000;

// Rows fetched at a time; a screenful or two, so opening costs the same on any table size.
constexpr int PageRows = 100;

// Compares by text because keys come typed from the table but as strings from the editors: the
// number 5 equals "5", while "05" differs from it. An invalid QVariant equals an empty string.
bool sameValue(const QVariant &a, const QVariant &b)
{
    return a.toString() == b.toString();
}

} // namespace

MaintenanceWindow::MaintenanceWindow(platform::Table &table, MaintenanceLayout layout,
                                     QWidget *parent)
    : QDialog(parent), m_table(table), m_layout(std::move(layout))
{
    setObjectName(m_layout.objectName);
    setWindowTitle(tx(m_layout.caption));
    auto *outer = new QHBoxLayout(this);

    for (int i = 0; i < m_layout.fields.size(); ++i)
        if (m_layout.fields[i].inGrid && !m_layout.fields[i].secret)
            m_gridColumns << i;
    m_grid = new SearchGrid([this](const QString &text) { guard([&] { search(text); }); }, this);
    m_grid->setObjectName(QStringLiteral("Grid"));
    m_grid->setColumnCount(int(m_gridColumns.size()));
    QStringList headers;
    for (int i : m_gridColumns)
        headers << tx(m_layout.fields[i].caption);
    m_grid->setHorizontalHeaderLabels(headers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the form; the arrow keys move within it.
    m_grid->setTabKeyNavigation(false);
    m_grid->verticalHeader()->hide();
    m_grid->setWordWrap(false); // one line per row, as the desktop's lists
    m_grid->horizontalHeader()->setStretchLastSection(true);
    outer->addWidget(m_grid, 3);

    auto *right = new QVBoxLayout;
    m_formColumn = right;
    outer->addLayout(right, 2);
    m_form = new QWidget(this);
    right->addWidget(m_form);
    buildForm();
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("Status"));
    m_statusTimer = new QTimer(this);
    m_statusTimer->setSingleShot(true);
    connect(m_statusTimer, &QTimer::timeout, m_status, &QLabel::clear);
    right->addWidget(m_status);
    right->addStretch();

    auto *buttons = new QHBoxLayout;
    right->addLayout(buttons);
    const struct
    {
        const char *name;
        const char *caption;
        std::function<void()> action;
    } actions[] = {
        {"New", QT_TRANSLATE_NOOP("Maintenance", "&New"), [this] { newRow(); }},
        {"Save", QT_TRANSLATE_NOOP("Maintenance", "&Save"), [this] { save(); }},
        {"Cancel", QT_TRANSLATE_NOOP("Maintenance", "&Cancel"), [this] { cancelEdit(); }},
        {"Delete", QT_TRANSLATE_NOOP("Maintenance", "&Delete"), [this] { deleteRow(); }},
        {"Close", QT_TRANSLATE_NOOP("Maintenance", "C&lose"), [this] { reject(); }},
    };
    for (const auto &a : actions) {
        auto *b = new QPushButton(toolkit::tr("Maintenance", QString::fromLatin1(a.caption)), this);
        b->setObjectName(QString::fromLatin1(a.name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, action = a.action] { guard(action); });
        buttons->addWidget(b);
        m_buttons << b;
    }

    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous) {
        if (row == previous || m_loading)
            return;
        guard([this, row] {
            showCurrentRow();
            // Arrow keys and Page Down at the window's edge bring the next rows in.
            if (row >= m_grid->rowCount() - 1)
                fetchAfter();
            else if (row == 0)
                fetchBefore();
        });
    });
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (m_loading)
            return;
        guard([this, value] {
            if (value == m_grid->verticalScrollBar()->maximum())
                fetchAfter();
            else if (value == m_grid->verticalScrollBar()->minimum())
                fetchBefore();
        });
    });
    resize(760, 420);
    reload();
    // The key search reads its sample while the window waits for the user.
    m_sampler = new QTimer(this);
    connect(m_sampler, &QTimer::timeout, this, [this] {
        if (!guard([this] {
                startKeySearch();
                if (!m_keySearch || m_keySearch->sampleSome(4))
                    m_sampler->stop();
            }))
            m_sampler->stop();
    });
    if (const platform::Field *key = m_table.findField(m_layout.keyField);
        key && key->def().type == platform::FieldType::Text)
        m_sampler->start(0);
}

void MaintenanceWindow::startKeySearch()
{
    if (!m_keySearch)
        m_keySearch = std::make_unique<KeySearch>(m_table, m_layout.keyField);
}

bool MaintenanceWindow::searchReady() const
{
    return m_keySearch && m_keySearch->sampled();
}

bool MaintenanceWindow::guard(const std::function<void()> &body)
{
    try {
        body();
        return true;
    } catch (const platform::Abort &) {
        return true; // silent by design
    } catch (const platform::Error &e) {
        showError(e);
    } catch (const std::exception &e) {
        platform::ui().message(QString::fromUtf8(e.what()));
    }
    return false;
}

void MaintenanceWindow::showError(const platform::Error &error)
{
    QStringList lines = error.message().split(u'\n');
    if (dynamic_cast<const platform::EngineError *>(&error) && !m_layout.tableMeaning.isEmpty()) {
        // The engine's last line reads "Table: <path of the table file>".
        for (QString &line : lines) {
            const qsizetype colon = line.indexOf(QStringLiteral(": "));
            if (colon < 0 || !line.endsWith(m_table.tableName(), Qt::CaseInsensitive))
                continue;
            QString meaning = m_layout.tableMeaning;
            meaning[0] = meaning[0].toUpper();
            line = meaning + u'\n' + line.mid(colon + 2).trimmed();
        }
    }
    platform::ui().message(lines.join(u'\n'));
}

MaintenanceWindow::~MaintenanceWindow() = default;

QString MaintenanceWindow::tx(const QString &english) const
{
    return toolkit::tr(m_layout.context, english);
}

void MaintenanceWindow::buildForm()
{
    auto *form = new QFormLayout(m_form);
    for (const FieldLayout &f : m_layout.fields) {
        QWidget *editor = nullptr;
        if (!f.choices.isEmpty()) {
            auto *box = new QComboBox(m_form);
            for (const auto &choice : f.choices)
                box->addItem(tx(choice.second), choice.first);
            connect(box, &QComboBox::activated, this, [this] { markEdited(); });
            editor = box;
        } else {
            auto *edit = new maskedit::TBrevantMaskEdit(m_form);
            if (!f.mask.isEmpty())
                edit->SetEditMask(f.mask);
            else if (const platform::Field *field = m_table.findField(f.field);
                     field && field->def().type == platform::FieldType::Text)
                edit->SetMaxLength(field->def().size);
            if (f.secret)
                edit->setEchoMode(QLineEdit::Password);
            const platform::Field *stored = m_table.findField(f.field);
            // Codes are told apart without regard to case: they are typed in capitals.
            const bool textKey = f.field == m_layout.keyField && stored &&
                                 stored->def().type == platform::FieldType::Text;
            if (f.upperCase || textKey)
                connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
                    if (text.toUpper() == text)
                        return;
                    const int cursor = edit->cursorPosition();
                    edit->setText(text.toUpper());
                    edit->setCursorPosition(cursor);
                });
            connect(edit, &QLineEdit::textEdited, this, [this] { markEdited(); });
            editor = edit;
        }
        editor->setObjectName(f.field.isEmpty() ? f.caption : f.field);
        editor->installEventFilter(this);
        form->addRow(tx(f.caption), editor);
        m_editors << editor;
        m_shown << QString();
        m_shownOnly << false;
    }
}

void MaintenanceWindow::setShownOnly(const QString &field)
{
    const int i = int(m_editors.indexOf(editor(field)));
    if (i < 0)
        return;
    QWidget *w = m_editors[i];
    m_shownOnly[i] = true;
    if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        edit->setReadOnly(true);
        // The look of text on the window, not of a box to type in.
        QPalette look = edit->palette();
        look.setColor(QPalette::Base, look.color(QPalette::Window));
        edit->setPalette(look);
        edit->setFrame(false);
    } else {
        w->setEnabled(false);
    }
    w->setFocusPolicy(Qt::NoFocus);
}

void MaintenanceWindow::showStatus(const QString &text)
{
    m_status->setText(text);
    m_statusTimer->start(StatusMilliseconds);
}

void MaintenanceWindow::addFormWidget(QWidget *widget)
{
    // The cast relies on buildForm having given m_form a QFormLayout.
    static_cast<QFormLayout *>(m_form->layout())->addRow(widget);
}

void MaintenanceWindow::addFormTab(QWidget *page, const QString &caption)
{
    // The first extra page turns the plain form into a tab: m_form is taken out of the column and
    // the tab widget goes in at the same index, so the status line and the buttons stay below it.
    if (!m_tabs) {
        m_tabs = new QTabWidget(this);
        m_tabs->setObjectName(QStringLiteral("FormTabs"));
        const int at = m_formColumn->indexOf(m_form);
        m_formColumn->removeWidget(m_form);
        m_tabs->addTab(m_form, toolkit::tr("Maintenance", QStringLiteral("&Details")));
        m_formColumn->insertWidget(at, m_tabs, 1);
    }
    m_tabs->addTab(page, tx(caption));
    // setFormEnabled reached just the pages known when it last ran, so a page added later copies
    // the form's present state.
    page->setEnabled(m_form->isEnabled());
    m_pages << page;
}

// Disables the pages and not the tab widget itself, so the user can still switch tabs when no row
// is shown.
void MaintenanceWindow::setFormEnabled(bool on)
{
    m_form->setEnabled(on);
    for (QWidget *page : m_pages)
        page->setEnabled(on);
}

void MaintenanceWindow::showRowAgain()
{
    showCurrentRow();
}

// Fields without a table field are found by their English caption, not the translated one. The
// first match in layout order wins, and an unknown name gives null.
QWidget *MaintenanceWindow::editor(const QString &fieldOrCaption) const
{
    for (int i = 0; i < m_layout.fields.size(); ++i)
        if (m_layout.fields[i].field == fieldOrCaption ||
            m_layout.fields[i].caption == fieldOrCaption)
            return m_editors[i];
    return nullptr;
}

// A combo box yields the stored value of its choice, not the caption on screen. Edited text is
// trimmed, so a field holding only spaces counts as empty for the required check and is written as
// null. An unknown field gives an empty text.
QString MaintenanceWindow::editorText(const QString &field) const
{
    QWidget *w = editor(field);
    if (auto *box = qobject_cast<QComboBox *>(w))
        return box->currentData().toString();
    if (auto *edit = dynamic_cast<maskedit::TBrevantMaskEdit *>(w))
        return edit->Text().trimmed();
    return {};
}

void MaintenanceWindow::setEditorText(const QString &field, const QString &text)
{
    QWidget *w = editor(field);
    if (auto *box = qobject_cast<QComboBox *>(w)) {
        int index = box->findData(text);
        // A stored value the choices do not know is shown and kept as it is, never replaced
        // by the first choice behind the user's back.
        if (index < 0 && !text.isEmpty()) {
            box->addItem(text, text);
            index = box->count() - 1;
        }
        box->setCurrentIndex(qMax(0, index));
    } else if (auto *edit = dynamic_cast<maskedit::TBrevantMaskEdit *>(w)) {
        // A date handed over in the engine's form is shown in the program's.
        const platform::Field *stored = m_table.findField(field);
        const QDate date = stored && stored->def().type == platform::FieldType::Date &&
                                   text.size() == 10 && text[4] == u'-'
                               ? QDate::fromString(text, Qt::ISODate)
                               : QDate();
        edit->SetText(date.isValid() ? platform::Localisation::instance().formatDate(date) : text);
    }
}

QPushButton *MaintenanceWindow::button(const QString &name) const
{
    for (QPushButton *b : m_buttons)
        if (b->objectName() == name)
            return b;
    return nullptr;
}

// A value that none of the choices knows is shown as it is stored.
QString MaintenanceWindow::displayOf(const FieldLayout &f, const QVariant &value) const
{
    for (const auto &choice : f.choices)
        if (sameValue(choice.first, value))
            return tx(choice.second);
    return value.toString();
}

void MaintenanceWindow::fillRow(int row)
{
    for (int c = 0; c < m_gridColumns.size(); ++c) {
        const FieldLayout &f = m_layout.fields[m_gridColumns[c]];
        QString text;
        if (!f.field.isEmpty()) {
            const platform::Field &field = m_table.fieldByName(f.field);
            text = f.choices.isEmpty() ? shownText(field) : displayOf(f, field.value());
        }
        m_grid->setItem(row, c, new QTableWidgetItem(text));
    }
    m_grid->item(row, 0)->setData(Qt::UserRole, m_table.fieldByName(m_layout.keyField).value());
}

void MaintenanceWindow::reload(const QVariant &key)
{
    m_table.refresh();
    loadFrom(key);
    // Sized to the rows once; after that the columns keep their widths, the user's too.
    if (!m_columnsSized && m_grid->rowCount() > 0) {
        m_grid->resizeColumnsToContents();
        m_columnsSized = true;
    }
    if (m_grid->currentRow() < 0 && m_grid->rowCount() > 0)
        m_grid->setCurrentCell(0, 0);
    if (m_grid->rowCount() == 0)
        showCurrentRow();
}

// Replaces the loaded rows with a batch starting at the key, or at the table's first row when the
// key is missing or not found. With 30 rows left from the key to the end, those 30 are loaded and
// fetchBefore adds up to 70 from before it. The key is selected last, when its row number is
// settled.
void MaintenanceWindow::loadFrom(const QVariant &key)
{
    m_loading = true;
    m_grid->setRowCount(0);
    m_grid->setCurrentCell(-1, -1);
    const bool found = key.isValid() && m_table.locate(m_layout.keyField, key);
    if (!found)
        m_table.first();
    // A window that starts at a located key may have rows before it, so the start counts as not
    // reached until fetchBefore finds it.
    m_atStart = !found;
    m_atEnd = false;
    while (m_grid->rowCount() < PageRows && !m_table.eof()) {
        const int row = m_grid->rowCount();
        m_grid->insertRow(row);
        fillRow(row);
        m_table.next();
    }
    m_atEnd = m_table.eof();
    m_loading = false;
    // A row near the end starts a short window: the rows before it fill the rest.
    if (m_grid->rowCount() < PageRows)
        fetchBefore(PageRows - m_grid->rowCount());
    if (found)
        selectLoaded(key);
}

// Fetching moves the cursor, which must not happen while a record is being edited or added. It
// also needs a loaded row to continue from.
bool MaintenanceWindow::canFetch() const
{
    return m_table.state() == platform::Table::State::Browse && m_grid->rowCount() > 0;
}

// Locates the last loaded row, steps past it and appends what follows. With 100 of 130 rows
// loaded, it adds 30, meets the end and sets m_atEnd, so later scrolling asks for nothing more. If
// the last row can no longer be located, nothing is added and m_atEnd stays false.
void MaintenanceWindow::fetchAfter()
{
    if (m_atEnd || !canFetch())
        return;
    const QVariant current = currentKey();
    m_loading = true;
    const int last = m_grid->rowCount() - 1;
    if (m_table.locate(m_layout.keyField, m_grid->item(last, 0)->data(Qt::UserRole))) {
        m_table.next();
        for (int n = 0; n < PageRows && !m_table.eof(); ++n, m_table.next()) {
            const int row = m_grid->rowCount();
            m_grid->insertRow(row);
            fillRow(row);
        }
        m_atEnd = m_table.eof();
    }
    m_loading = false;
    backTo(current);
}

void MaintenanceWindow::fetchBefore(int rows)
{
    if (m_atStart || !canFetch())
        return;
    const QVariant current = currentKey();
    m_loading = true;
    int added = 0;
    if (m_table.locate(m_layout.keyField, m_grid->item(0, 0)->data(Qt::UserRole))) {
        m_table.prior();
        // The cursor walks backwards and each record goes in at row 0, which keeps key order:
        // before a window starting at 50, record 49 is inserted first and 48 then goes above it.
        for (; added < rows && !m_table.bof(); ++added, m_table.prior()) {
            m_grid->insertRow(0);
            fillRow(0);
        }
        m_atStart = m_table.bof();
    }
    QScrollBar *bar = m_grid->verticalScrollBar();
    bar->setValue(bar->value() + added); // the rows on screen stay where they were
    m_loading = false;
    backTo(current);
}

void MaintenanceWindow::backTo(const QVariant &key)
{
    // Fetching walked the cursor; the hooks expect it on the row the form shows.
    if (key.isValid())
        m_table.locate(m_layout.keyField, key);
}

bool MaintenanceWindow::selectLoaded(const QVariant &key)
{
    for (int row = 0; row < m_grid->rowCount(); ++row)
        if (sameValue(m_grid->item(row, 0)->data(Qt::UserRole), key)) {
            m_grid->setCurrentCell(row, qMax(0, m_grid->currentColumn()));
            return true;
        }
    return false;
}

// Tries the loaded rows first, which keeps the grid's window. The key is located before loadFrom
// is called, because loadFrom would answer an unknown key by going back to the start of the table.
void MaintenanceWindow::selectKey(const QVariant &key)
{
    if (selectLoaded(key) || !canFetch() || !m_table.locate(m_layout.keyField, key))
        return;
    loadFrom(key);
}

void MaintenanceWindow::search(const QString &text)
{
    if (m_editing)
        return;
    int keyColumn = -1, nameColumn = -1;
    for (int c = 0; c < m_gridColumns.size(); ++c) {
        const QString &name = m_layout.fields[m_gridColumns[c]].field;
        if (name == m_layout.keyField)
            keyColumn = c;
        else if (name == m_layout.nameField)
            nameColumn = c;
    }
    auto starts = [&text](const QString &value) {
        return value.startsWith(text, Qt::CaseInsensitive);
    };
    auto atHand = [&](int column) {
        if (column >= 0)
            for (int row = 0; row < m_grid->rowCount(); ++row)
                if (QTableWidgetItem *cell = m_grid->item(row, column);
                    cell && starts(cell->text())) {
                    m_grid->setCurrentCell(row, qMax(0, m_grid->currentColumn()));
                    return true;
                }
        return false;
    };
    if (atHand(keyColumn) || !canFetch())
        return;
    const platform::Field *key = m_table.findField(m_layout.keyField);
    const bool textKey = key && key->def().type == platform::FieldType::Text;
    if (textKey)
        startKeySearch();
    QVariant found;
    if (keyColumn >= 0 && textKey) {
        // Codes are capitals: a seek near the prefix in the key's index, at any table size.
        for (const QString &typed : {text.toUpper(), text})
            if (!found.isValid())
                if (const std::optional<QString> k = m_keySearch->seekPrefix(typed))
                    found = *k;
    } else if (keyColumn >= 0) {
        try {
            if (m_table.locate(m_layout.keyField, text))
                found = m_table.fieldByName(m_layout.keyField).value();
        } catch (const platform::Error &) {
            // Not a value of the key's type: only a beginning can match.
        }
    }
    if (!found.isValid() && atHand(nameColumn))
        return;
    // Names have no index: their search walks the cursor, never the grid.
    const bool byName = nameColumn >= 0;
    const bool byKey = keyColumn >= 0 && (!textKey || !m_keySearch->ordered());
    if (!found.isValid() && (byName || byKey))
        for (m_table.first(); !found.isValid() && !m_table.eof(); m_table.next())
            if ((byKey && starts(m_table.fieldByName(m_layout.keyField).asString())) ||
                (byName && starts(m_table.fieldByName(m_layout.nameField).asString())))
                found = m_table.fieldByName(m_layout.keyField).value();
    if (found.isValid())
        selectKey(found);
    else
        backTo(currentKey());
}

// Gives the key as it was loaded, not as typed: while key 10 is being changed to 12 this still
// returns 10, which save uses as the old key. With no current row it is invalid.
QVariant MaintenanceWindow::currentKey() const
{
    const int row = m_grid->currentRow();
    return row < 0 ? QVariant() : m_grid->item(row, 0)->data(Qt::UserRole);
}

void MaintenanceWindow::showCurrentRow()
{
    m_loading = true;
    const QVariant key = currentKey();
    const bool found = key.isValid() && m_table.locate(m_layout.keyField, key);
    for (int i = 0; i < m_layout.fields.size(); ++i) {
        const FieldLayout &f = m_layout.fields[i];
        const bool loadable = found && !f.secret && !f.field.isEmpty();
        m_shown[i] = loadable ? shownText(m_table.fieldByName(f.field)) : QString();
        setEditorText(f.field.isEmpty() ? f.caption : f.field, m_shown[i]);
    }
    if (found && loadExtra)
        loadExtra();
    else if (!found && clearExtra)
        clearExtra();
    m_loading = false;
    setFormEnabled(found);
    button(QStringLiteral("Delete"))->setEnabled(found);
}

void MaintenanceWindow::setEditing(bool on)
{
    m_editing = on;
    m_changed = false;
    m_grid->setEnabled(!on);
    static_cast<SearchGrid *>(m_grid)->forgetTyped();
    m_statusTimer->stop();
    m_status->setText(
        on ? toolkit::tr("Maintenance", m_inserting ? QT_TRANSLATE_NOOP("Maintenance", "New row")
                                                    : QT_TRANSLATE_NOOP("Maintenance", "Editing"))
           : QString());
}

bool MaintenanceWindow::beginEdit()
{
    if (m_editing)
        return true;
    if (!currentKey().isValid() || !m_table.locate(m_layout.keyField, currentKey()))
        return false;
    try {
        m_table.edit();
    } catch (...) {
        // The row stays as stored; what the user typed is put back, and the form stays
        // closed until a row is chosen again, so each key does not bring the message back.
        showCurrentRow();
        setFormEnabled(false);
        throw;
    }
    if (rowChangedSinceShown()) {
        // The edit would write back what another user has just changed: the user sees the
        // row as stored first and types again from there.
        m_table.cancel();
        showCurrentRow(); // reads the row again, and leaves the cursor on it for the grid
        if (const int row = m_grid->currentRow(); row >= 0) {
            m_loading = true;
            fillRow(row);
            m_loading = false;
        }
        throw platform::Error(toolkit::tr(
            "Maintenance",
            QStringLiteral("Another user has changed this row. It is shown as stored now.")));
    }
    m_inserting = false;
    setEditing(true);
    return true;
}

bool MaintenanceWindow::rowChangedSinceShown()
{
    // edit() has read the row again under its lock.
    for (int i = 0; i < m_layout.fields.size(); ++i) {
        const FieldLayout &f = m_layout.fields[i];
        if (!f.secret && !f.field.isEmpty() &&
            shownText(m_table.fieldByName(f.field)) != m_shown[i])
            return true;
    }
    return false;
}

void MaintenanceWindow::markEdited()
{
    if (m_loading)
        return;
    if (m_editing) {
        m_changed = true;
        return;
    }
    if (guard([this] { beginEdit(); }))
        m_changed = m_editing;
}

bool MaintenanceWindow::eventFilter(QObject *watched, QEvent *event)
{
    auto *editor = qobject_cast<QWidget *>(watched);
    const int i = int(m_editors.indexOf(editor));
    if (i < 0)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        if (auto *edit = qobject_cast<QLineEdit *>(editor))
            m_entered.insert(editor, edit->text());
    } else if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape &&
            fieldEscape(editor, event->type() == QEvent::KeyPress)) {
            key->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress && !m_editing && !m_loading && !m_shownOnly[i] &&
            editor->isEnabled() && qobject_cast<QLineEdit *>(editor) && changesText(key)) {
            // The row is held and read again before the key changes anything.
            if (!guard([this] { beginEdit(); }) || !m_editing) {
                key->accept();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool MaintenanceWindow::fieldEscape(QWidget *editor, bool revert)
{
    // Escape in a field gives up what was typed into that field since it was entered; the
    // masked fields do so themselves.
    auto *edit = dynamic_cast<maskedit::TBrevantMaskEdit *>(editor);
    if (!edit || edit->IsMasked() || !m_entered.contains(editor) ||
        edit->text() == m_entered.value(editor))
        return false;
    if (revert)
        edit->setText(m_entered.value(editor));
    return true;
}

void MaintenanceWindow::newRow()
{
    // What was typed is not thrown away unasked.
    if (m_editing && !settleEdit())
        return;
    m_loading = true;
    m_inserting = true;
    for (const FieldLayout &f : m_layout.fields)
        setEditorText(f.field.isEmpty() ? f.caption : f.field, QString());
    if (clearExtra)
        clearExtra();
    m_loading = false;
    setFormEnabled(true);
    setEditing(true);
    if (!m_editors.isEmpty())
        focusEditor(m_editors.first());
}

void MaintenanceWindow::focusEditor(QWidget *editor)
{
    // The fields may be on a tab the user has left for another page.
    if (m_tabs)
        m_tabs->setCurrentWidget(m_form);
    editor->setFocus();
}

bool MaintenanceWindow::save()
{
    if (!m_editing)
        return false;
    try {
        for (int i = 0; i < m_layout.fields.size(); ++i) {
            const FieldLayout &f = m_layout.fields[i];
            if (auto *edit = dynamic_cast<maskedit::TBrevantMaskEdit *>(m_editors[i]))
                edit->CheckEdit();
            if (f.required && !f.secret &&
                editorText(f.field.isEmpty() ? f.caption : f.field).isEmpty()) {
                focusEditor(m_editors[i]);
                throw platform::Error(toolkit::tr("Maintenance", QStringLiteral("%1 is required."))
                                          .arg(tx(f.caption)));
            }
        }
        const QVariant oldKey = m_inserting ? QVariant() : currentKey();
        const QString newKey = editorText(m_layout.keyField);
        if (!sameValue(oldKey, newKey))
            checkKeyFree(newKey);
        if (validate)
            validate(m_inserting);
        if (m_inserting)
            m_table.append();
        for (int i = 0; i < m_layout.fields.size(); ++i) {
            const FieldLayout &f = m_layout.fields[i];
            // A field shown only keeps what is stored; a new row takes what the hooks put.
            if (f.field.isEmpty() || f.secret || (m_shownOnly[i] && !m_inserting))
                continue;
            platform::Field &field = m_table.fieldByName(f.field);
            field.setValue(storedValue(field.def(), editorText(f.field)));
        }
        if (writeExtra)
            writeExtra(m_table, m_inserting);
        m_table.post();
        if (!m_inserting && !sameValue(oldKey, newKey) && afterKeyChange)
            afterKeyChange(oldKey, newKey);
    } catch (const platform::Abort &) {
        return false;
    } catch (const platform::Error &e) {
        showError(e);
        return false;
    }
    const QString key = editorText(m_layout.keyField);
    m_inserting = false;
    setEditing(false);
    reload(key);
    showStatus(toolkit::tr("Maintenance", QStringLiteral("Saved")));
    return true;
}

void MaintenanceWindow::checkKeyFree(const QString &key)
{
    // The engine answers, not the grid, which holds only the rows fetched so far. A row being
    // edited gives back its lock for the look-up and takes it again.
    const bool held = m_table.state() == platform::Table::State::Edit;
    if (held)
        m_table.cancel();
    bool taken = false;
    try {
        // The code as typed, and as a row written before codes were capitals may hold it.
        for (const QString &spelling : {key, key.toUpper(), key.toLower()})
            if (!taken && (m_inserting || !sameValue(currentKey(), spelling)))
                taken = m_table.locate(m_layout.keyField, spelling);
    } catch (const platform::Error &) {
        // Not a value of the key's type: the field's own check says so below.
    }
    if (held) {
        if (!m_table.locate(m_layout.keyField, currentKey()))
            throw platform::Error(
                toolkit::tr("Maintenance", QStringLiteral("The row was deleted by another user.")));
        m_table.edit();
    }
    if (taken) {
        if (QWidget *keyEditor = editor(m_layout.keyField))
            focusEditor(keyEditor);
        throw platform::Error(toolkit::tr("Maintenance", QStringLiteral("%1 %2 already exists."))
                                  .arg(tx(m_layout.fields[0].caption), key));
    }
}

void MaintenanceWindow::execModal()
{
    assignMnemonics(*this, m_buttons);
    platform::ui().execDialog(*this);
    if (m_editing)
        guard([this] { cancelEdit(); });
}

void MaintenanceWindow::cancelEdit()
{
    // A new row that has not reached the table leaves it browsing, and then there is nothing to
    // cancel there.
    if (m_table.state() != platform::Table::State::Browse)
        m_table.cancel();
    m_inserting = false;
    setEditing(false);
    showCurrentRow();
    m_grid->setFocus();
}

bool MaintenanceWindow::deleteRow()
{
    if (m_editing && !settleEdit())
        return false;
    const QVariant key = currentKey();
    if (!key.isValid() || !m_table.locate(m_layout.keyField, key))
        return false;
    const QString name = m_layout.nameField.isEmpty()
                             ? key.toString()
                             : m_table.fieldByName(m_layout.nameField).asString();
    try {
        if (beforeDelete)
            beforeDelete(m_table);
        const bool confirmed =
            confirmDelete
                ? confirmDelete(name)
                : confirm(this, toolkit::tr("Maintenance", QStringLiteral("Delete %1?")).arg(name));
        if (!confirmed)
            return false;
        // The row may have moved while the question was open.
        if (!m_table.locate(m_layout.keyField, key))
            return false;
        m_table.deleteRecord();
        if (afterDelete)
            afterDelete(key);
    } catch (const platform::Error &e) {
        showError(e);
        reload(key);
        return false;
    }
    reload();
    return true;
}

bool MaintenanceWindow::settleEdit()
{
    if (!m_editing)
        return true;
    if (m_inserting && !m_changed) {
        cancelEdit(); // a new row nothing was typed into
        return true;
    }
    switch (askYesNoCancel(this, toolkit::tr("Maintenance", QStringLiteral("Save the changes?")))) {
    case Answer::Yes:
        return save();
    case Answer::No:
        cancelEdit();
        return true;
    case Answer::Cancel:
        break;
    }
    return false;
}

void MaintenanceWindow::reject()
{
    // An engine error (a lost connection) is shown here and the window stays open; it must
    // not reach the event loop that called us.
    bool close = false;
    if (!guard([&] { close = settleEdit(); })) {
        // The edit could not be given back: the form waits for a row to be chosen again
        // rather than asking the engine once more and repeating the message.
        if (m_editing && m_table.state() == platform::Table::State::Browse) {
            m_inserting = false;
            setEditing(false);
            setFormEnabled(false);
        }
        return;
    }
    if (close)
        QDialog::reject();
}

void MaintenanceWindow::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && m_editing) {
        guard([this] { save(); });
        return;
    }
    // In the grid, Insert starts a new row and Delete removes the current one, as in the
    // desktop's own lists.
    if (m_grid->hasFocus() && event->key() == Qt::Key_Insert) {
        guard([this] { newRow(); });
        return;
    }
    if (m_grid->hasFocus() && event->key() == Qt::Key_Delete) {
        guard([this] { deleteRow(); });
        return;
    }
    if (enter && m_grid->hasFocus() && m_form->isEnabled() && !m_editors.isEmpty()) {
        focusEditor(m_editors.first());
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace toolkit
