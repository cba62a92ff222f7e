// Maintenance of accounts: number, descriptions in both languages and the account type,
// whose description in the session's language is shown beside it, and on a page of its own
// the budget of each period beside what this year and last year hold.
#include "toolkit/CompanyTables.h"
#include "toolkit/Entry.h"
#include "toolkit/FieldText.h"

#include "data/DataModules.h"
#include "data/Schemas.h"
#include "engine/Table.h"
#include "ledger/Accounts.h"
#include "platform/Error.h"
#include "platform/Ui.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const char *const Context = "gl01";

QString tx(const QString &english)
{
    return toolkit::tr(Context, english);
}

// The field in run names no table column, so this caption doubles as the name under which its
// editor is fetched, filled and read. The calls to editor, setEditorText and editorText must go on
// using the same string to reach the field.
const QString French = QT_TRANSLATE_NOOP(Context, "French description");

// Company folders made before the French descriptions existed lack their table.
void openFrench(platform::Table &t, const toolkit::Session &session)
{
    const platform::TableSchema schema = schemas::glmfr();
    // Checked before opening, because the open below needs the table to be there. A table just
    // created has no rows, so the French field shows empty until a text is saved.
    if (!platform::Table::exists(session.companyFolder(), schema.fileName))
        platform::Table::createTable(session.companyFolder(), schema);
    toolkit::openCompanyTable(t, session, schema, false);
}

// Keeps empty texts out of the French table: an empty text deletes the account's row, and another
// text changes the row found or appends one. The delete and key-change callbacks in run pass an
// empty text to drop the row of a number no longer in use.
void writeFrench(platform::Table &t, int account, const QString &text)
{
    const bool found = t.locate(QStringLiteral("Glmfr_account"), account);
    if (text.isEmpty()) {
        if (found)
            t.deleteRecord();
        return;
    }
    if (found) {
        t.edit();
    } else {
        t.append();
        t.fieldByName(QStringLiteral("Glmfr_account")).setValue(account);
    }
    t.fieldByName(QStringLiteral("Glmfr_description")).setValue(text);
    t.post();
}

// The values are the grid's column numbers and also the indexes into values[] in show(), and the
// loops run from ThisYear to Budget. Budget must stay last, and the order must match the header
// labels.
enum SlotColumn { ThisYear, LastYear, Budget };

QString amount(ledger::Cents cents)
{
    return toolkit::amountText(ledger::storedFromCents(cents));
}

// The period slots of the account shown: this year's and last year's only posting moves, so
// they are shown; the budget is typed.
class PeriodGrid
{
public:
    PeriodGrid(toolkit::MaintenanceWindow &window, int periods) : m_window(window)
    {
        m_page = new QWidget(&window);
        auto *layout = new QVBoxLayout(m_page);
        m_grid = new QTableWidget(periods, 3, m_page);
        m_grid->setObjectName(QStringLiteral("Periods"));
        m_grid->setHorizontalHeaderLabels({tx(QStringLiteral("This year")),
                                           tx(QStringLiteral("Last year")),
                                           tx(QStringLiteral("Budget"))});
        QStringList rows;
        for (int p = 1; p <= periods; ++p)
            rows << QString::number(p);
        m_grid->setVerticalHeaderLabels(rows);
        m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
        m_grid->setEditTriggers(QAbstractItemView::AnyKeyPressed |
                                QAbstractItemView::DoubleClicked |
                                QAbstractItemView::EditKeyPressed);
        for (int r = 0; r < periods; ++r)
            for (int c = ThisYear; c <= Budget; ++c) {
                auto *item = new QTableWidgetItem;
                // As a plain int: a QVariant of the flags type would register a metatype that
                // points into this library after it is unloaded.
                item->setData(Qt::TextAlignmentRole, int(Qt::AlignRight | Qt::AlignVCenter));
                item->setFlags(c == Budget
                                   ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable
                                   : Qt::ItemIsSelectable | Qt::ItemIsEnabled);
                m_grid->setItem(r, c, item);
            }
        m_grid->setCurrentCell(0, Budget);
        layout->addWidget(m_grid);
        // Connected after the cells are in place, so that putting them in does not run typed().
        // The slot holds this object's address, so the object must not move while the grid can be
        // edited; run keeps it behind a pointer.
        QObject::connect(m_grid, &QTableWidget::itemChanged, m_grid,
                         [this](QTableWidgetItem *item) { typed(item); });
        window.addFormTab(m_page, QT_TRANSLATE_NOOP(Context, "&Periods"));
    }

    void show(const ledger::AccountSlots &account)
    {
        m_shownBudget = account.budget;
        m_filling = true;
        for (int r = 0; r < m_grid->rowCount(); ++r) {
            const ledger::Cents values[] = {account.current[r], account.lastYear[r],
                                            account.budget[r]};
            for (int c = ThisYear; c <= Budget; ++c) {
                QTableWidgetItem *item = m_grid->item(r, c);
                // The exact cents go into the user role and the text is just their display.
                // budget() reads the cents back from there, so the formatting of the text has no
                // part in what is saved.
                item->setData(Qt::UserRole, values[c]);
                item->setText(amount(values[c]));
            }
        }
        m_filling = false;
    }

    // The budget as the row held it when it was shown.
    const ledger::PeriodSlots &shownBudget() const { return m_shownBudget; }

    // The budget as typed over what the row holds (the slots past the year's periods kept).
    ledger::PeriodSlots budget(ledger::PeriodSlots stored) const
    {
        // Overwrites only the slots that have a row: with 12 periods, indexes 0 to 11 come from
        // the grid, and later ones pass through from the argument unchanged.
        for (int r = 0; r < m_grid->rowCount(); ++r)
            stored[r] = m_grid->item(r, Budget)->data(Qt::UserRole).toLongLong();
        return stored;
    }

private:
    // Turns an edit of a budget cell into cents. Text that cannot be read puts the former amount
    // back with a message; a readable amount is shown again in the usual form and marks the
    // account as edited if it differs.
    void typed(QTableWidgetItem *item)
    {
        if (m_filling || item->column() != Budget)
            return;
        const std::optional<qint64> cents = toolkit::readCents(item->text());
        const ledger::Cents before = item->data(Qt::UserRole).toLongLong();
        // Both setData and setText raise itemChanged again, so without the flag this method would
        // call itself.
        m_filling = true;
        // With 10000 cents in the cell, typing abc leaves cents empty and value_or brings back
        // 10000; an amount read as 25000 replaces it.
        item->setData(Qt::UserRole, cents.value_or(before));
        item->setText(amount(cents.value_or(before)));
        m_filling = false;
        if (!cents) {
            platform::ui().message(
                tx(QStringLiteral("The budget is an amount, such as %1.")).arg(amount(123456)));
            return;
        }
        if (*cents != before)
            m_window.markEdited(); // takes the row's lock; a refusal shows the row as stored
    }

    toolkit::MaintenanceWindow &m_window;
    QWidget *m_page = nullptr;
    QTableWidget *m_grid = nullptr;
    ledger::PeriodSlots m_shownBudget{};
    bool m_filling = false;
};

bool run(const toolkit::Session &session)
{
    using toolkit::FieldLayout;
    toolkit::MaintenanceLayout layout;
    layout.context = Context;
    layout.objectName = QStringLiteral("gl01");
    layout.caption = QT_TRANSLATE_NOOP(Context, "Maintenance of accounts");
    layout.keyField = QStringLiteral("Glm_account");
    layout.nameField = QStringLiteral("Glm_Description");
    layout.fields = {
        {QStringLiteral("Glm_account"), QT_TRANSLATE_NOOP(Context, "Account #"), true},
        {QStringLiteral("Glm_Description"), QT_TRANSLATE_NOOP(Context, "Description"), true},
        FieldLayout({}, French).formOnly(),
        {QStringLiteral("Glm_type"), QT_TRANSLATE_NOOP(Context, "Type")},
        FieldLayout(QStringLiteral("Glm_summarize"), QT_TRANSLATE_NOOP(Context, "Summarize"), true)
            .withChoices({{QStringLiteral("N"), QT_TRANSLATE_NOOP(Context, "No")},
                          {QStringLiteral("Y"), QT_TRANSLATE_NOOP(Context, "Yes")}})
            .formOnly(),
    };
    platform::Table french;
    openFrench(french, session);
    const int periods = ledger::periodCount(session.companyFolder());
    std::unique_ptr<PeriodGrid> periodGrid;
    toolkit::runMaintenance(
        session, schemas::glm(), layout, {},
        [&](toolkit::MaintenanceWindow &window, platform::Table &glm) {
            periodGrid = std::make_unique<PeriodGrid>(window, periods);
            auto *description = new QLabel(&window);
            description->setObjectName(QStringLiteral("TypeDescription"));
            window.addFormWidget(description);
            auto *type = qobject_cast<QLineEdit *>(window.editor(QStringLiteral("Glm_type")));
            // Captured by value in the callbacks below, since this local is gone once the setup
            // callback returns. The widgets it points to belong to the window, and the session
            // outlives the window.
            auto show = [description, type, &session] {
                description->setText(
                    TGl_DataModule::typeDescription(type->text().trimmed(), session.french()));
            };
            QObject::connect(type, &QLineEdit::textChanged, description, show);
            qobject_cast<QLineEdit *>(window.editor(French))->setMaxLength(60);
            window.loadExtra = [&, show] {
                // Refreshed first, so that a text another user has saved meanwhile is found. An
                // account without a row gets an empty field, which also clears the text of the
                // account shown before.
                french.refresh();
                window.setEditorText(
                    French, french.locate(QStringLiteral("Glmfr_account"), window.currentKey())
                                ? french.fieldByName(QStringLiteral("Glmfr_description")).asString()
                                : QString());
                periodGrid->show(ledger::slotsOfRow(glm));
                show();
            };
            window.clearExtra = [&, show] {
                // Empty slots zero the three columns and the remembered budget, so nothing of the
                // account shown before carries over.
                periodGrid->show({});
                show();
            };
            window.writeExtra = [&](platform::Table &t, bool inserting) {
                const ledger::PeriodSlots stored =
                    inserting ? ledger::PeriodSlots{} : ledger::slotsOfRow(t).budget;
                // The window compares only its form's fields with the row read under the
                // lock; the budget is compared here, before it would overwrite another's.
                if (!inserting && stored != periodGrid->shownBudget())
                    throw platform::Error(
                        tx(QStringLiteral("Another user has changed the budget of this account. "
                                          "Cancel to see it as stored.")));
                // Reached only when the budget check has passed, so a refusal there leaves both
                // tables untouched by this callback. The French text is filed under the number the
                // row now holds, which covers a new or changed account number.
                ledger::setBudget(t, periodGrid->budget(stored));
                writeFrench(french, t.fieldByName(QStringLiteral("Glm_account")).asInteger(),
                            window.editorText(French));
            };
            window.afterDelete = [&](const QVariant &key) { writeFrench(french, key.toInt(), {}); };
            // writeExtra files the text under the new number, so what is left to do here is to
            // drop the row under the old one.
            window.afterKeyChange = [&](const QVariant &oldKey, const QVariant &) {
                writeFrench(french, oldKey.toInt(), {});
            };
            // A new account has no old number to check. For an existing one the old number is
            // looked up, not the typed one, since that is the number other records may refer to.
            window.validate = [&window, &session](bool inserting) {
                const QString old = window.currentKey().toString();
                if (!inserting && old != window.editorText(QStringLiteral("Glm_account")))
                    toolkit::refuseKeyChangeWhenReferenced(
                        tx(QStringLiteral("account %1")).arg(old),
                        toolkit::accountReferences(session, old.toInt()));
            };
            window.beforeDelete = [&session](platform::Table &t) {
                const int account = t.fieldByName(QStringLiteral("Glm_account")).asInteger();
                toolkit::refuseWhenReferenced(tx(QStringLiteral("Account %1")).arg(account),
                                              toolkit::accountReferences(session, account));
            };
        });
    return true;
}

} // namespace

int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
