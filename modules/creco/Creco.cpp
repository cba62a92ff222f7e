// The first company of a new installation: its number and name, then its folder.
#include "toolkit/Companies.h"
#include "toolkit/Entry.h"

#include "data/Schemas.h"
#include "engine/Table.h"
#include "maskedit/BrevantMask.h"
#include "platform/Error.h"
#include "platform/Ui.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>

namespace {

const char *const Context = "creco";

QString tx(const QString &english)
{
    return toolkit::tr(Context, english);
}

bool run(const toolkit::Session &session)
{
    // Runs before anyone has logged in, so only while there is no company at all.
    {
        platform::Table comp;
        comp.setDatabaseName(session.dataFolder);
        schemas::declare(comp, schemas::comp());
        comp.setReadOnly(true);
        comp.open();
        if (!comp.isEmpty())
            return false;
    }

    QDialog dialog;
    dialog.setObjectName(QStringLiteral("creco"));
    dialog.setWindowTitle(tx(QStringLiteral("Create the first company")));
    auto *form = new QFormLayout(&dialog);
    auto *number = new maskedit::TBrevantMaskEdit(&dialog);
    number->setObjectName(QStringLiteral("Comp_Code"));
    number->SetEditMask(QStringLiteral("09999;0; "));
    number->SetText(QStringLiteral("1"));
    auto *name = new maskedit::TBrevantMaskEdit(&dialog);
    name->setObjectName(QStringLiteral("Comp_Name"));
    name->SetMaxLength(60);
    form->addRow(tx(QStringLiteral("Number")), number);
    form->addRow(tx(QStringLiteral("Name")), name);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OK"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    name->setFocus();

    // Asked again until a company is made or the user gives up.
    while (platform::ui().execDialog(dialog) == QDialog::Accepted) {
        const QString typedName = name->Text().trimmed();
        bool ok = false;
        const int code = number->Text().trimmed().toInt(&ok);
        if (typedName.isEmpty() || !ok)
            continue; // an empty field: OK does nothing
        try {
            toolkit::addCompany(session.dataFolder, code, typedName);
            return true;
        } catch (const platform::Error &e) {
            platform::ui().message(e.message());
        }
    }
    return true;
}

} // namespace

int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run, true);
}
