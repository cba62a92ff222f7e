// Maintenance of accounts: number, descriptions in both languages and the account type,
// whose description in the session's language is shown beside it.
#include "toolkit/CompanyTables.h"
#include "toolkit/Entry.h"

#include "data/DataModules.h"
#include "data/Schemas.h"
#include "engine/Table.h"

#include <QLabel>
#include <QLineEdit>

namespace {

const char *const Context = "gl01";

QString tx(const QString &english)
{
    return toolkit::tr(Context, english);
}

const QString French = QT_TRANSLATE_NOOP(Context, "French description");

// Company folders made before the French descriptions existed lack their table.
void openFrench(platform::Table &t, const toolkit::Session &session)
{
    const platform::TableSchema schema = schemas::glmfr();
    if (!platform::Table::exists(session.companyFolder(), schema.fileName))
        platform::Table::createTable(session.companyFolder(), schema);
    toolkit::openCompanyTable(t, session, schema, false);
}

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
    toolkit::runMaintenance(
        session, schemas::glm(), layout, {},
        [&](toolkit::MaintenanceWindow &window, platform::Table &) {
            auto *description = new QLabel(&window);
            description->setObjectName(QStringLiteral("TypeDescription"));
            window.addFormWidget(description);
            auto *type = qobject_cast<QLineEdit *>(window.editor(QStringLiteral("Glm_type")));
            auto show = [description, type, &session] {
                description->setText(
                    TGl_DataModule::typeDescription(type->text().trimmed(), session.french()));
            };
            QObject::connect(type, &QLineEdit::textChanged, description, show);
            qobject_cast<QLineEdit *>(window.editor(French))->setMaxLength(60);
            window.loadExtra = [&, show] {
                french.refresh();
                window.setEditorText(
                    French, french.locate(QStringLiteral("Glmfr_account"), window.currentKey())
                                ? french.fieldByName(QStringLiteral("Glmfr_description")).asString()
                                : QString());
                show();
            };
            window.clearExtra = [show] { show(); };
            window.writeExtra = [&](platform::Table &t, bool) {
                writeFrench(french, t.fieldByName(QStringLiteral("Glm_account")).asInteger(),
                            window.editorText(French));
            };
            window.afterDelete = [&](const QVariant &key) { writeFrench(french, key.toInt(), {}); };
            window.afterKeyChange = [&](const QVariant &oldKey, const QVariant &) {
                writeFrench(french, oldKey.toInt(), {});
            };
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
