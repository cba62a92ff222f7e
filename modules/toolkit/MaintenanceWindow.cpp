#include "MaintenanceWindow.h"

#include "toolkit/Confirm.h"
#include "toolkit/Entry.h"

#include "maskedit/BrevantMask.h"
#include "platform/Error.h"
#include "platform/Ui.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace toolkit {

namespace {

// Type-to-search over the key and the name column: the first row whose key or name starts
// with what was typed becomes current.
class SearchGrid final : public QTableWidget
{
public:
    SearchGrid(QList<int> searchColumns, QWidget *parent)
        : QTableWidget(parent), m_columns(std::move(searchColumns))
    {
    }
    void keyboardSearch(const QString &search) override
    {
        if (search.isEmpty())
            return;
        for (int column : m_columns)
            for (int row = 0; row < rowCount(); ++row)
                if (QTableWidgetItem *cell = item(row, column);
                    cell && cell->text().startsWith(search, Qt::CaseInsensitive)) {
                    setCurrentCell(row, currentColumn() < 0 ? 0 : currentColumn());
                    return;
                }
    }

private:
    QList<int> m_columns;
};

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

    QList<int> search;
    for (int i = 0; i < m_layout.fields.size(); ++i)
        if (m_layout.fields[i].inGrid && !m_layout.fields[i].secret)
            m_gridColumns << i;
    for (int c = 0; c < m_gridColumns.size(); ++c) {
        const QString &name = m_layout.fields[m_gridColumns[c]].field;
        if (name == m_layout.keyField || name == m_layout.nameField)
            search << c;
    }
    m_grid = new SearchGrid(search, this);
    m_grid->setObjectName(QStringLiteral("Grid"));
    m_grid->setColumnCount(int(m_gridColumns.size()));
    QStringList headers;
    for (int i : m_gridColumns)
        headers << tx(m_layout.fields[i].caption);
    m_grid->setHorizontalHeaderLabels(headers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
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
        {"New", "&New", [this] { newRow(); }},
        {"Save", "&Save", [this] { save(); }},
        {"Cancel", "&Cancel", [this] { cancelEdit(); }},
        {"Delete", "&Delete", [this] { deleteRow(); }},
        {"Close", "C&lose", [this] { reject(); }},
    };
    for (const auto &a : actions) {
        auto *b = new QPushButton(toolkit::tr("Maintenance", QString::fromLatin1(a.caption)), this);
        b->setObjectName(QString::fromLatin1(a.name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [action = a.action] { platform::guarded(action); });
        buttons->addWidget(b);
        m_buttons << b;
    }

    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous) {
        if (row != previous && !m_loading)
            platform::guarded([this] { showCurrentRow(); });
    });
    resize(760, 420);
    reload();
}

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
            if (f.upperCase)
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
        form->addRow(tx(f.caption), editor);
        m_editors << editor;
    }
}

void MaintenanceWindow::addFormWidget(QWidget *widget)
{
    static_cast<QFormLayout *>(m_form->layout())->addRow(widget);
}

void MaintenanceWindow::addFormTab(QWidget *page, const QString &caption)
{
    if (!m_tabs) {
        m_tabs = new QTabWidget(this);
        m_tabs->setObjectName(QStringLiteral("FormTabs"));
        const int at = m_formColumn->indexOf(m_form);
        m_formColumn->removeWidget(m_form);
        m_tabs->addTab(m_form, toolkit::tr("Maintenance", QStringLiteral("&Details")));
        m_formColumn->insertWidget(at, m_tabs, 1);
    }
    m_tabs->addTab(page, tx(caption));
    page->setEnabled(m_form->isEnabled());
    m_pages << page;
}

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

QWidget *MaintenanceWindow::editor(const QString &fieldOrCaption) const
{
    for (int i = 0; i < m_layout.fields.size(); ++i)
        if (m_layout.fields[i].field == fieldOrCaption ||
            m_layout.fields[i].caption == fieldOrCaption)
            return m_editors[i];
    return nullptr;
}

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
    } else if (auto *edit = dynamic_cast<maskedit::TBrevantMaskEdit *>(w))
        edit->SetText(text);
}

QPushButton *MaintenanceWindow::button(const QString &name) const
{
    for (QPushButton *b : m_buttons)
        if (b->objectName() == name)
            return b;
    return nullptr;
}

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
        const QVariant value =
            f.field.isEmpty() ? QVariant() : m_table.fieldByName(f.field).value();
        m_grid->setItem(row, c, new QTableWidgetItem(displayOf(f, value)));
    }
    m_grid->item(row, 0)->setData(Qt::UserRole, m_table.fieldByName(m_layout.keyField).value());
}

void MaintenanceWindow::reload(const QVariant &key)
{
    m_loading = true;
    m_grid->setRowCount(0);
    m_table.refresh();
    int row = 0;
    for (m_table.first(); !m_table.eof(); m_table.next()) {
        m_grid->insertRow(row);
        fillRow(row++);
    }
    m_loading = false;
    m_grid->resizeColumnsToContents();
    m_grid->setCurrentCell(-1, -1);
    if (key.isValid())
        selectKey(key);
    if (m_grid->currentRow() < 0 && m_grid->rowCount() > 0)
        m_grid->setCurrentCell(0, 0);
    if (m_grid->rowCount() == 0)
        showCurrentRow();
}

void MaintenanceWindow::selectKey(const QVariant &key)
{
    for (int row = 0; row < m_grid->rowCount(); ++row)
        if (sameValue(m_grid->item(row, 0)->data(Qt::UserRole), key)) {
            m_grid->setCurrentCell(row, 0);
            return;
        }
}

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
        setEditorText(f.field.isEmpty() ? f.caption : f.field,
                      loadable ? m_table.fieldByName(f.field).asString() : QString());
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
    m_grid->setEnabled(!on);
    m_status->setText(on ? toolkit::tr("Maintenance", m_inserting ? QStringLiteral("New row")
                                                                  : QStringLiteral("Editing"))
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
    m_inserting = false;
    setEditing(true);
    return true;
}

void MaintenanceWindow::markEdited()
{
    if (m_loading || m_editing)
        return;
    platform::guarded([this] { beginEdit(); });
}

void MaintenanceWindow::newRow()
{
    if (m_editing)
        cancelEdit();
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
        if (!sameValue(oldKey, newKey)) {
            // Looked up by a table object of our own: the edited row keeps its cursor and lock.
            for (int row = 0; row < m_grid->rowCount(); ++row)
                if (sameValue(m_grid->item(row, 0)->data(Qt::UserRole), newKey))
                    throw platform::Error(
                        toolkit::tr("Maintenance", QStringLiteral("%1 %2 already exists."))
                            .arg(tx(m_layout.fields[0].caption), newKey));
        }
        if (validate)
            validate(m_inserting);
        if (m_inserting)
            m_table.append();
        for (const FieldLayout &f : m_layout.fields)
            if (!f.field.isEmpty() && !f.secret) {
                const QString text = editorText(f.field);
                m_table.fieldByName(f.field).setValue(text.isEmpty() ? QVariant() : QVariant(text));
            }
        if (writeExtra)
            writeExtra(m_table, m_inserting);
        m_table.post();
        if (!m_inserting && !sameValue(oldKey, newKey) && afterKeyChange)
            afterKeyChange(oldKey, newKey);
    } catch (const platform::Abort &) {
        return false;
    } catch (const platform::Error &e) {
        platform::ui().message(e.message());
        return false;
    }
    const QString key = editorText(m_layout.keyField);
    m_inserting = false;
    setEditing(false);
    reload(key);
    return true;
}

void MaintenanceWindow::cancelEdit()
{
    if (m_table.state() != platform::Table::State::Browse)
        m_table.cancel();
    m_inserting = false;
    setEditing(false);
    showCurrentRow();
    m_grid->setFocus();
}

bool MaintenanceWindow::deleteRow()
{
    if (m_editing)
        cancelEdit();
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
        platform::ui().message(e.message());
        reload(key);
        return false;
    }
    reload();
    return true;
}

void MaintenanceWindow::reject()
{
    // Escape gives up an edit first; a second Escape closes.
    if (m_editing) {
        cancelEdit();
        return;
    }
    QDialog::reject();
}

void MaintenanceWindow::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && m_editing) {
        platform::guarded([this] { save(); });
        return;
    }
    // In the grid, Insert starts a new row and Delete removes the current one, as in the
    // desktop's own lists.
    if (m_grid->hasFocus() && event->key() == Qt::Key_Insert) {
        platform::guarded([this] { newRow(); });
        return;
    }
    if (m_grid->hasFocus() && event->key() == Qt::Key_Delete) {
        platform::guarded([this] { deleteRow(); });
        return;
    }
    if (enter && m_grid->hasFocus() && m_form->isEnabled() && !m_editors.isEmpty()) {
        focusEditor(m_editors.first());
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace toolkit
