// Maintenance of parameters: the "Settings" values of every workstation's registry key, and
// the general-ledger parameters of the session's company.
#include "LedgerSection.h"
#include "Parameters.h"

#include "toolkit/Entry.h"
#include "toolkit/InstallationBackup.h"

#include "platform/Registry.h"
#include "platform/Ui.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

// Shows one dialog that edits two separate stores: the registry's "Settings" values and the ledger
// parameters of the session's company. run fills the form from the registry, lets LedgerSection
// add its own rows, then shows the dialog again and again until the values pass every check or the
// user cancels. Nothing typed is stored before all checks have passed; the ledger is then written
// first and the registry second, so a refusal by the ledger leaves the registry as it was.
const char *const Context = "ut02";

QString tx(const QString &english)
{
    return toolkit::tr(Context, english);
}

// Each item carries its stored code as data and its translated text as label, so the language of
// the window never reaches the registry.
QComboBox *choice(QDialog &dialog, const char *name, const QList<QPair<QString, QString>> &items,
                  const QString &current)
{
    auto *box = new QComboBox(&dialog);
    box->setObjectName(QString::fromLatin1(name));
    for (const auto &item : items)
        box->addItem(tx(item.second), item.first);
    // findData gives -1 when no item has the code, and qMax turns that into 0, so the first item
    // is the fallback rather than an empty box.
    box->setCurrentIndex(qMax(0, box->findData(current)));
    return box;
}

bool run(const toolkit::Session &session)
{
    platform::Registry registry;
    const QString settings = QStringLiteral("Settings");
    // Anything but "y" or "Y" counts as N, so a missing or odd value still selects one of the two
    // items below.
    const bool intl = registry.read(settings, QStringLiteral("intl"), QStringLiteral("N"))
                          .compare(QLatin1String("y"), Qt::CaseInsensitive) == 0;
    // True for "L" or "l". Any other stored text, "X" for example, selects R below, while a
    // missing value reads as L.
    const bool before = registry.read(settings, QStringLiteral("CurrAlign"), QStringLiteral("L"))
                            .compare(QLatin1String("l"), Qt::CaseInsensitive) == 0;

    QDialog dialog;
    dialog.setObjectName(QStringLiteral("ut02"));
    dialog.setWindowTitle(tx(QStringLiteral("Maintenance of parameters")));
    auto *form = new QFormLayout(&dialog);
    QComboBox *intlBox = choice(
        dialog, "intl",
        {{QStringLiteral("N"), QT_TRANSLATE_NOOP(Context, "Canadian (GST/HST and QST, cheque)")},
         {QStringLiteral("Y"),
          QT_TRANSLATE_NOOP(Context, "International (Tax 1 and Tax 2, check)")}},
        intl ? QStringLiteral("Y") : QStringLiteral("N"));
    auto *dateBox = new QComboBox(&dialog);
    dateBox->setObjectName(QStringLiteral("DateFmt"));
    // Editable, so that a stored format outside the six offered still shows and the user can type
    // another. The text is therefore free and is checked only after OK.
    dateBox->setEditable(true);
    dateBox->addItems({QStringLiteral("DD/MM/YYYY"), QStringLiteral("MM/DD/YYYY"),
                       QStringLiteral("YYYY/MM/DD"), QStringLiteral("YYYY-MM-DD"),
                       QStringLiteral("DD/MM/YY"), QStringLiteral("MM/DD/YY")});
    dateBox->setCurrentText(
        registry.read(settings, QStringLiteral("DateFmt"), QStringLiteral("DD/MM/YYYY")));
    auto *symbolBox = new QComboBox(&dialog);
    symbolBox->setObjectName(QStringLiteral("CurrSmbl"));
    symbolBox->setEditable(true);
    symbolBox->addItems({QStringLiteral("$"), QStringLiteral("\u20ac"), QStringLiteral("CAD")});
    // On an editable box this sets the text even when it is not in the list, so a symbol such as
    // "kr" survives opening and accepting the window.
    symbolBox->setCurrentText(
        registry.read(settings, QStringLiteral("CurrSmbl"), QStringLiteral("$")));
    QComboBox *alignBox =
        choice(dialog, "CurrAlign",
               {{QStringLiteral("L"), QT_TRANSLATE_NOOP(Context, "Before the amount ($12.50)")},
                {QStringLiteral("R"), QT_TRANSLATE_NOOP(Context, "After the amount (12.50$)")}},
               before ? QStringLiteral("L") : QStringLiteral("R"));
    intlBox->setToolTip(tx(QStringLiteral("The tax names and words the menus use")));
    dateBox->setToolTip(tx(QStringLiteral("How every window and list writes dates")));
    symbolBox->setToolTip(tx(QStringLiteral("The symbol shown with amounts")));
    alignBox->setToolTip(tx(QStringLiteral("Whether the symbol comes before or after amounts")));
    form->addRow(tx(QStringLiteral("Menu captions")), intlBox);
    form->addRow(tx(QStringLiteral("Date format")), dateBox);
    form->addRow(tx(QStringLiteral("Currency symbol")), symbolBox);
    form->addRow(tx(QStringLiteral("Currency symbol position")), alignBox);
    auto *note = new QLabel(
        tx(QStringLiteral("Date and currency formats take effect at the next start.")), &dialog);
    note->setWordWrap(true);
    form->addRow(note);
    // The whole installation into one archive, while other workstations go on working.
    auto *backup = new QPushButton(tx(QStringLiteral("&Back up the installation...")), &dialog);
    backup->setObjectName(QStringLiteral("Backup"));
    backup->setToolTip(tx(QStringLiteral("Writes every company's tables and the settings into "
                                         "one file, which tessellan-setup --restore puts back")));
    auto *progress = new QProgressBar(&dialog);
    progress->setObjectName(QStringLiteral("BackupProgress"));
    progress->setValue(0);
    form->addRow(backup, progress);
    // The captured references stay good because session and dialog both outlive the loop below.
    // The form's values are written only after OK, so a click here comes before any of them is
    // stored.
    QObject::connect(backup, &QPushButton::clicked, &dialog, [&session, &dialog, progress] {
        toolkit::backUpInstallation(session, &dialog, progress);
    });
    auto *ledgerHeading =
        new QLabel(tx(QStringLiteral("General ledger of %1")).arg(session.companyName), &dialog);
    // A label guesses the format of its text by default; a company name holding something like
    // "<b>" would be taken as markup instead of being shown as typed.
    ledgerHeading->setTextFormat(Qt::PlainText);
    QFont bold = ledgerHeading->font();
    bold.setBold(true);
    ledgerHeading->setFont(bold);
    form->addRow(ledgerHeading);
    // Built at this point because it adds its rows to the form at once: they must fall between the
    // heading above and the buttons below. It keeps a reference to session and has to live through
    // the whole loop, which asks it to check and to write.
    ut02::LedgerSection ledgerSection(dialog, *form, session);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OK"));
    // OK closes the dialog without checking anything. The checks run once execDialog has returned,
    // and since the widgets live on, the next round shows what the user had typed.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);

    // Asked again until every value is one the program can use, or the user gives up.
    while (platform::ui().execDialog(dialog) == QDialog::Accepted) {
        // The cleaned text is both checked and stored: " dd/mm/yyyy " becomes "DD/MM/YYYY". The
        // symbol is only trimmed, since its case matters.
        const QString date = dateBox->currentText().trimmed().toUpper();
        const QString symbol = symbolBox->currentText().trimmed();
        if (!ut02::validDateFormat(date)) {
            platform::ui().message(
                tx(QStringLiteral("\"%1\" is not a date format: use day (DD), month (MM) and "
                                  "year (YYYY) once each, between one separator, as in "
                                  "DD/MM/YYYY."))
                    .arg(date));
            continue;
        }
        if (!ut02::validCurrencySymbol(symbol)) {
            platform::ui().message(
                tx(QStringLiteral("\"%1\" is not a currency symbol: 1 to 7 characters, "
                                  "without digits or blanks."))
                    .arg(symbol));
            continue;
        }
        // The last check before anything is written. It also puts the focus on the faulty editor,
        // which is where the user finds it when the dialog returns.
        if (const QString problem = ledgerSection.problem(); !problem.isEmpty()) {
            platform::ui().message(problem);
            continue;
        }
        // The ledger can still refuse after problem() found nothing, so it goes before the
        // registry. On a LedgerError the loop asks again and no setting has been changed.
        try {
            ledgerSection.write();
        } catch (const ledger::LedgerError &e) {
            platform::ui().message(e.message());
            continue;
        }
        // Qt keeps the settings it has written in a cache that outlives this library.
        auto write = [&](const char *name, const QString &value) {
            // The key and value names need detaching as much as the value does: the characters of
            // a QStringLiteral lie in this library's own memory and would be gone once it is
            // unloaded.
            registry.write(toolkit::detached(settings),
                           toolkit::detached(QString::fromLatin1(name)), toolkit::detached(value));
        };
        // currentData is the code, "N" or "Y", not the translated caption the box displays.
        write("intl", intlBox->currentData().toString());
        write("DateFmt", date);
        write("CurrSmbl", symbol);
        write("CurrAlign", alignBox->currentData().toString());
        break;
    }
    // Cancel ends here too, so true does not tell whether anything was saved.
    return true;
}

} // namespace

int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
