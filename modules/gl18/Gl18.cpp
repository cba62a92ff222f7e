// Maintenance of reports: the stored report definitions of the module that called (the
// general ledger's, or accounts receivable's, payable's or payroll's through ar091, ap071 and
// pa3011), each the columns, filters, order and totals of one of the module's tables.
#include "toolkit/CompanyTables.h"
#include "toolkit/Confirm.h"
#include "toolkit/Entry.h"
#include "toolkit/ReportWriter.h"

#include "platform/Error.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shows one module's stored report definitions in a list and edits the chosen one in a form beside
// it. run refuses a module without tables, then opens ReportsWindow, where reload fills the list
// and showReport the form. definition reads the form back into a ReportDefinition, and comparing
// that with the snapshot showReport took tells whether anything changed. Choosing another report,
// starting a new one and closing go through settle first, which asks about unsaved changes. Saving
// and deleting write to the store and then reload the list, with its signals blocked so that
// choose is not entered again.
const char *const Context = "gl18";
// showReport fills at most this many filters from a definition, and definition reads back no more
// than these.
constexpr int FilterRows = 3;

QString tx(const QString &english)
{
    return toolkit::tr(Context, english);
}

QString fieldCaption(const QString &field)
{
    return QStringLiteral("%1 (%2)").arg(toolkit::fieldHeading(field), field);
}

// No flag records a change. m_editingCode says which stored report the form belongs to and m_shown
// what the form read when it was filled; showReport sets both, so new code that fills the form
// must go through it or settle will compare with the wrong report.
class ReportsWindow final : public QDialog
{
public:
    // m_tables is built from the member m_module, because the parameter has been moved from by
    // then. That works only while m_folder, m_module and m_tables stay declared in this order.
    ReportsWindow(const toolkit::Session &session, QString module)
        : m_folder(session.dataFolder), m_module(std::move(module)),
          m_tables(toolkit::reportTables(m_module))
    {
        setObjectName(toolkit::reportMaintenanceOption(m_module));
        setWindowTitle(tx(QStringLiteral("Maintenance of reports")));
        auto *layout = new QHBoxLayout(this);
        m_list = new QListWidget(this);
        m_list->setObjectName(QStringLiteral("Reports"));
        layout->addWidget(m_list, 1);
        auto *right = new QVBoxLayout;
        layout->addLayout(right, 3);
        auto *form = new QFormLayout;
        right->addLayout(form);
        m_code = new QLineEdit(this);
        m_code->setObjectName(QStringLiteral("Code"));
        m_code->setMaxLength(10);
        form->addRow(tx(QStringLiteral("&Code")), m_code);
        m_title = new QLineEdit(this);
        m_title->setObjectName(QStringLiteral("Title"));
        m_title->setMaxLength(60);
        form->addRow(tx(QStringLiteral("&Title")), m_title);
        m_table = new QComboBox(this);
        m_table->setObjectName(QStringLiteral("Table"));
        // A definition serves every company: the tables are named, not the company's.
        for (const platform::TableSchema &s : m_tables)
            m_table->addItem(QStringLiteral("%1 (%2)").arg(
                                 toolkit::reportTableCaption(m_module, s.fileName), s.fileName),
                             s.fileName);
        form->addRow(tx(QStringLiteral("T&able")), m_table);

        auto *lists = new QGridLayout;
        right->addLayout(lists, 1);
        m_columns = new QListWidget(this);
        m_columns->setObjectName(QStringLiteral("Columns"));
        m_totals = new QListWidget(this);
        m_totals->setObjectName(QStringLiteral("Totals"));
        auto *columnsLabel = new QLabel(tx(QStringLiteral("Col&umns")), this);
        columnsLabel->setBuddy(m_columns);
        auto *totalsLabel = new QLabel(tx(QStringLiteral("T&otals")), this);
        totalsLabel->setBuddy(m_totals);
        lists->addWidget(columnsLabel, 0, 0);
        lists->addWidget(totalsLabel, 0, 1);
        lists->addWidget(m_columns, 1, 0);
        lists->addWidget(m_totals, 1, 1);
        // The chosen column's heading and place.
        auto *column = new QHBoxLayout;
        lists->addLayout(column, 2, 0);
        m_heading = new QLineEdit(this);
        m_heading->setObjectName(QStringLiteral("Heading"));
        auto *headingLabel = new QLabel(tx(QStringLiteral("&Heading")), this);
        headingLabel->setBuddy(m_heading);
        column->addWidget(headingLabel);
        column->addWidget(m_heading, 1);
        // The captions are only marked for translation here; tx translates them when the buttons
        // are made.
        const struct
        {
            const char *name;
            const char *caption;
            int step;
        } moves[] = {{"Up", QT_TRANSLATE_NOOP("gl18", "U&p"), -1},
                     {"Down", QT_TRANSLATE_NOOP("gl18", "Do&wn"), 1}};
        for (const auto &m : moves) {
            auto *b = new QPushButton(tx(QString::fromLatin1(m.caption)), this);
            b->setObjectName(QString::fromLatin1(m.name));
            // A push button in a dialog is auto-default unless told otherwise, and Enter in a text
            // field would then press one.
            b->setAutoDefault(false);
            // step is copied into the lambda, since the array it comes from is gone by the time
            // the button is clicked.
            connect(b, &QPushButton::clicked, this, [this, step = m.step] { moveColumn(step); });
            column->addWidget(b);
        }
        // Shows the stored heading of the column that became current; a column with no heading
        // typed gives an empty text.
        connect(m_columns, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
            const QSignalBlocker block(m_heading);
            m_heading->setText(item ? item->data(HeadingRole).toString() : QString());
        });
        // textEdited comes from typing and not from setText, so showing a column's heading does
        // not write it back.
        connect(m_heading, &QLineEdit::textEdited, this, [this](const QString &text) {
            if (QListWidgetItem *item = m_columns->currentItem())
                setHeading(item, text);
        });

        auto *filters = new QGridLayout;
        right->addLayout(filters);
        filters->addWidget(new QLabel(tx(QStringLiteral("Filters")), this), 0, 0);
        // The object names count from 1: i = 0 gives Filter1Field, Filter1Operator and
        // Filter1Value.
        for (int i = 0; i < FilterRows; ++i) {
            Filter f;
            const QString n = QString::number(i + 1);
            f.field = new QComboBox(this);
            f.field->setObjectName(QStringLiteral("Filter%1Field").arg(n));
            f.op = new QComboBox(this);
            f.op->setObjectName(QStringLiteral("Filter%1Operator").arg(n));
            for (toolkit::FilterOp op : toolkit::filterOperators())
                f.op->addItem(toolkit::filterOpText(op), int(op));
            f.value = new QLineEdit(this);
            f.value->setObjectName(QStringLiteral("Filter%1Value").arg(n));
            filters->addWidget(f.field, i + 1, 0);
            filters->addWidget(f.op, i + 1, 1);
            filters->addWidget(f.value, i + 1, 2);
            m_filters << f;
        }

        auto *sort = new QHBoxLayout;
        right->addLayout(sort);
        m_sort = new QComboBox(this);
        m_sort->setObjectName(QStringLiteral("Sort"));
        auto *sortLabel = new QLabel(tx(QStringLiteral("&Sort by")), this);
        sortLabel->setBuddy(m_sort);
        m_descending = new QCheckBox(tx(QStringLiteral("&Descending")), this);
        m_descending->setObjectName(QStringLiteral("Descending"));
        sort->addWidget(sortLabel);
        sort->addWidget(m_sort, 1);
        sort->addWidget(m_descending);

        auto *buttons = new QHBoxLayout;
        right->addLayout(buttons);
        const struct
        {
            const char *name;
            const char *caption;
            std::function<void()> action;
        } actions[] = {
            {"New", QT_TRANSLATE_NOOP("gl18", "&New"),
             [this] {
                 if (settle())
                     startNew();
             }},
            {"Save", QT_TRANSLATE_NOOP("gl18", "Sa&ve"), [this] { save(); }},
            {"Delete", QT_TRANSLATE_NOOP("gl18", "De&lete"), [this] { remove(); }},
            {"Close", QT_TRANSLATE_NOOP("gl18", "Clos&e"), [this] { reject(); }},
        };
        for (const auto &a : actions) {
            auto *b = new QPushButton(tx(QString::fromLatin1(a.caption)), this);
            b->setObjectName(QString::fromLatin1(a.name));
            b->setAutoDefault(false);
            // The action is copied out of the local array and run inside guarded, since an
            // exception must not leave a Qt slot.
            connect(b, &QPushButton::clicked, this,
                    [action = a.action] { platform::guarded(action); });
            buttons->addWidget(b);
        }

        // Another table means other fields, so the ticks, headings, filter fields and sort field
        // are lost; the filters' operators and values stay as typed.
        connect(m_table, &QComboBox::currentIndexChanged, this, [this] { fillFields(); });
        // This is meant for the user's own choice. Code here that sets the row itself blocks the
        // list's signals first.
        connect(m_list, &QListWidget::currentRowChanged, this,
                [this](int row) { platform::guarded([&] { choose(row); }); });
        fillFields();
        reload();
        resize(820, 560);
    }

private:
    // One filter row. The item data of field is the field name, empty when the row is unused, and
    // that of op is the FilterOp as an int.
    struct Filter
    {
        QComboBox *field = nullptr;
        QComboBox *op = nullptr;
        QLineEdit *value = nullptr;
    };

    // Items were added to the combo box in the order of m_tables, so its index is also the index
    // there. With nothing selected an empty schema comes back, and fillFields then offers no
    // fields.
    platform::TableSchema currentTable() const
    {
        const int i = m_table->currentIndex();
        return i >= 0 && i < m_tables.size() ? m_tables[i] : platform::TableSchema();
    }

    // A column item carries two values: the field name under Qt::UserRole and the heading typed
    // for it under this role. The visible text is only made from them and is not read back.
    static constexpr int HeadingRole = Qt::UserRole + 1;

    // Keeps the heading exactly as typed but shows it trimmed. A blank heading falls back to the
    // field's own caption, so the row does not go empty while the user clears the text.
    static void setHeading(QListWidgetItem *item, const QString &heading)
    {
        const QString field = item->data(Qt::UserRole).toString();
        item->setData(HeadingRole, heading);
        item->setText(heading.trimmed().isEmpty()
                          ? fieldCaption(field)
                          : QStringLiteral("%1 (%2)").arg(heading.trimmed(), field));
    }

    // Moves the current column up (-1) or down (1). The list order is the report's column order,
    // as definition reads it from top to bottom. At either end, or with no current row, nothing
    // happens.
    void moveColumn(int step)
    {
        const int row = m_columns->currentRow();
        const int to = row + step;
        if (row < 0 || to < 0 || to >= m_columns->count())
            return;
        QListWidgetItem *item = m_columns->takeItem(row);
        m_columns->insertItem(to, item);
        // Taking the item out moved the current row elsewhere; selecting it again lets the user
        // press the button repeatedly for the same column.
        m_columns->setCurrentRow(to);
    }

    // The field lists of the chosen table.
    void fillFields()
    {
        const platform::TableSchema schema = currentTable();
        m_columns->clear();
        m_totals->clear();
        m_sort->clear();
        // The empty item data stands for no sort field, and being entry 0 it is also the fallback
        // when a stored field is not found.
        m_sort->addItem(tx(QStringLiteral("(the table's order)")), QString());
        for (Filter &f : m_filters) {
            f.field->clear();
            f.field->addItem(QString(), QString());
        }
        for (const platform::FieldDef &def : schema.fields) {
            const QString caption = fieldCaption(def.name);
            auto *item = new QListWidgetItem(caption, m_columns);
            item->setData(Qt::UserRole, def.name);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            // Only number fields can be totalled, so the totals list may be shorter than the
            // columns list and the rows of the two do not match up.
            if (toolkit::isNumber(def.type)) {
                auto *total = new QListWidgetItem(caption, m_totals);
                total->setData(Qt::UserRole, def.name);
                total->setFlags(total->flags() | Qt::ItemIsUserCheckable);
                total->setCheckState(Qt::Unchecked);
            }
            m_sort->addItem(caption, def.name);
            for (Filter &f : m_filters)
                f.field->addItem(caption, def.name);
        }
    }

    // Field names of the ticked items, in the order of the list.
    static QStringList checked(const QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked)
                out << list->item(i)->data(Qt::UserRole).toString();
        return out;
    }

    // Sets each tick anew, so items not named are cleared. Names are compared without regard to
    // case, and a name the table does not have is passed over.
    static void check(QListWidget *list, const QStringList &names)
    {
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(
                names.contains(list->item(i)->data(Qt::UserRole).toString(), Qt::CaseInsensitive)
                    ? Qt::Checked
                    : Qt::Unchecked);
    }

    // Reads the whole form as a definition. save stores the result, and settle and choose compare
    // it with m_shown, so anything added to the form must be read here or changes to it go
    // unnoticed.
    toolkit::ReportDefinition definition() const
    {
        toolkit::ReportDefinition d;
        d.module = m_module;
        d.code = m_code->text().trimmed();
        d.title = m_title->text().trimmed();
        d.table = m_table->currentData().toString();
        // The columns in the list's order, with the headings typed.
        bool headed = false;
        for (int i = 0; i < m_columns->count(); ++i) {
            const QListWidgetItem *item = m_columns->item(i);
            if (item->checkState() != Qt::Checked)
                continue;
            d.columns << item->data(Qt::UserRole).toString();
            // Added for each ticked column, even when blank, to keep headings and columns at the
            // same index: columns A and B with a heading on B alone give an empty text and B's
            // heading.
            d.headings << item->data(HeadingRole).toString().trimmed();
            headed = headed || !d.headings.last().isEmpty();
        }
        // When no column has a heading the list is left empty instead of holding one blank per
        // column.
        if (!headed)
            d.headings.clear();
        // A row without a field is skipped whatever its value says. The rest close up, so a filter
        // typed in row 2 alone is stored first and comes back in row 1.
        for (const Filter &f : m_filters) {
            const QString field = f.field->currentData().toString();
            if (!field.isEmpty())
                d.filters << toolkit::ReportFilter{
                    field, toolkit::FilterOp(f.op->currentData().toInt()), f.value->text()};
        }
        d.sortField = m_sort->currentData().toString();
        d.descending = m_descending->isChecked();
        d.totals = checked(m_totals);
        return d;
    }

    // Fills the form from a definition, stored or blank. The order matters: the table decides
    // which fields exist, the fields must be listed before they can be ticked, and the snapshot
    // comes last.
    void showReport(const toolkit::ReportDefinition &d)
    {
        m_editingCode = d.code;
        m_code->setText(d.code);
        m_title->setText(d.title);
        // MatchFixedString ignores case. findData gives -1 for an unknown table, and qMax turns
        // that into the first one.
        const int table = m_table->findData(d.table, Qt::UserRole, Qt::MatchFixedString);
        m_table->setCurrentIndex(qMax(0, table));
        // Called outright because setCurrentIndex signals only when the index changes; two reports
        // on the same table would otherwise keep the first one's headings and column order.
        fillFields();
        check(m_columns, d.columns);
        // The report's columns first, in its order.
        for (int c = 0; c < d.columns.size(); ++c)
            for (int i = c; i < m_columns->count(); ++i)
                if (m_columns->item(i)
                        ->data(Qt::UserRole)
                        .toString()
                        .compare(d.columns[c], Qt::CaseInsensitive) == 0) {
                    // Places before c are already filled, so the search starts at c. With fields
                    // A, B, C, D and report columns C, A, the first round gives C, A, B, D and the
                    // second finds A at place 1. The item moves whole, with its tick and field
                    // name.
                    QListWidgetItem *item = m_columns->takeItem(i);
                    m_columns->insertItem(c, item);
                    // value(c) is an empty text when the definition has no heading at that place,
                    // and the field's caption is shown.
                    setHeading(item, d.headings.value(c));
                    break;
                }
        // The list was rebuilt, so making its first row current also brings that column's heading
        // into the heading field.
        m_columns->setCurrentRow(0);
        check(m_totals, d.totals);
        for (int i = 0; i < m_filters.size(); ++i) {
            const Filter &f = m_filters[i];
            // Rows beyond the definition's filters are reset, so nothing remains from the report
            // shown before.
            const bool set = i < d.filters.size();
            f.field->setCurrentIndex(
                set ? qMax(0, f.field->findData(d.filters[i].field, Qt::UserRole,
                                                Qt::MatchFixedString))
                    : 0);
            f.op->setCurrentIndex(set ? f.op->findData(int(d.filters[i].op)) : 0);
            f.value->setText(set ? d.filters[i].value : QString());
        }
        m_sort->setCurrentIndex(
            qMax(0, m_sort->findData(d.sortField, Qt::UserRole, Qt::MatchFixedString)));
        m_descending->setChecked(d.descending);
        // The snapshot is read from the form and not copied from d. The form trims texts, for
        // example, and such a difference would otherwise look like a change by the user.
        m_shown = definition();
    }

    // Another report chosen in the list: the one being changed is settled first, or stays.
    void choose(int row)
    {
        if (row < 0 || row >= m_reports.size())
            return;
        // Copied before settle runs, because saving there reloads m_reports and may change the
        // rows.
        const QString wanted = m_reports[row].code;
        if (wanted == m_editingCode && definition() == m_shown)
            return;
        if (!settle()) {
            // The list has already moved to the new row, so it is put back on the report being
            // edited. For a new report rowOf gives -1 and no row is selected.
            const QSignalBlocker block(m_list);
            m_list->setCurrentRow(rowOf(m_editingCode));
            return;
        }
        // Looked up again by code, since a save in settle may have put the reports in other rows.
        const int now = rowOf(wanted);
        const QSignalBlocker block(m_list);
        m_list->setCurrentRow(now);
        if (now >= 0)
            showReport(m_reports[now]);
    }

    // The row in m_reports is also the row in m_list, as reload fills both in one order. The
    // comparison is exact, case included; -1 means not found.
    int rowOf(const QString &code) const
    {
        for (int i = 0; i < m_reports.size(); ++i)
            if (m_reports[i].code == code)
                return i;
        return -1;
    }

    // True when the form may be left: nothing changed, or the user answered to save (and it
    // was saved) or to drop the changes.
    bool settle()
    {
        if (definition() == m_shown)
            return true;
        switch (
            toolkit::askYesNoCancel(this, tx(QStringLiteral("Save the changes to the report?")))) {
        case toolkit::Answer::Yes:
            // The form may be left only if save ran through. After a failed save it must stay, or
            // what was typed would be lost.
            return platform::guarded([this] { save(); });
        case toolkit::Answer::No:
            return true;
        case toolkit::Answer::Cancel:
            break;
        }
        return false;
    }

protected:
    // Escape, Close and the window's own close.
    void reject() override
    {
        // Without the call to QDialog::reject the window stays open.
        if (settle())
            QDialog::reject();
    }

private:
    // Reads the definitions again and selects the one with the code in select. Without select it
    // takes the first report, or a blank form when there is none. If a given code is not found,
    // the form is left as it is.
    void reload(const QString &select = {})
    {
        m_reports = toolkit::loadReports(m_folder, m_module);
        // Clearing and refilling would otherwise signal row changes to choose while the form still
        // holds the old report.
        const QSignalBlocker block(m_list);
        m_list->clear();
        int current = -1;
        for (const toolkit::ReportDefinition &d : std::as_const(m_reports)) {
            m_list->addItem(d.title.isEmpty() ? d.code
                                              : QStringLiteral("%1 - %2").arg(d.code, d.title));
            if (d.code == select)
                current = m_list->count() - 1;
        }
        if (current < 0 && select.isEmpty() && !m_reports.isEmpty())
            current = 0;
        m_list->setCurrentRow(current);
        // With signals blocked, setting the row did not fill the form, so that is done here.
        if (current >= 0)
            showReport(m_reports[current]);
        else if (select.isEmpty())
            startNew();
    }

    // A blank definition on the first table goes through showReport like a stored one, so the new
    // form counts as unchanged until something is typed.
    void startNew()
    {
        toolkit::ReportDefinition blank;
        blank.module = m_module;
        blank.table = m_table->itemData(0).toString();
        showReport(blank);
        m_editingCode.clear();
        const QSignalBlocker block(m_list);
        // No list row belongs to a report that has not been stored yet.
        m_list->setCurrentRow(-1);
        m_code->setFocus();
    }

    // Passes the code the report was opened under as well as the definition, because the user may
    // have typed another code; the old one is empty for a new report.
    void save()
    {
        const toolkit::ReportDefinition d = definition();
        toolkit::saveReport(m_folder, d, m_editingCode);
        // reload compares codes exactly, so the typed code is put in capitals to find its row: gl1
        // is looked for as GL1.
        reload(d.code.toUpper());
    }

    // Works on the code the report was opened under, not on the one now in the field. Changes
    // typed but not saved go with the report; only the deletion is confirmed.
    void remove()
    {
        // A new report has nothing stored to delete.
        if (m_editingCode.isEmpty())
            return;
        if (!toolkit::confirm(this, tx(QStringLiteral("Delete the report %1?")).arg(m_editingCode)))
            return;
        toolkit::removeReport(m_folder, m_module, m_editingCode);
        m_editingCode.clear();
        reload();
    }

    QString m_folder;
    QString m_module;
    QList<platform::TableSchema> m_tables;
    // Same order as the rows of m_list.
    QList<toolkit::ReportDefinition> m_reports;
    QString m_editingCode;             // the stored report the form shows; empty for a new one
    toolkit::ReportDefinition m_shown; // what the form showed before any change
    QListWidget *m_list = nullptr;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_title = nullptr;
    QComboBox *m_table = nullptr;
    QListWidget *m_columns = nullptr;
    QLineEdit *m_heading = nullptr;
    QListWidget *m_totals = nullptr;
    QList<Filter> m_filters;
    QComboBox *m_sort = nullptr;
    QCheckBox *m_descending = nullptr;
};

// The tables are checked before the window is built, since startNew takes the first one for a
// blank report.
bool run(const toolkit::Session &session)
{
    if (toolkit::reportTables(session.callContext).isEmpty())
        throw platform::Error(
            tx(QStringLiteral("The module \"%1\" has no reports.")).arg(session.callContext));
    ReportsWindow window(session, session.callContext);
    platform::ui().execDialog(window);
    return true;
}

} // namespace

int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
