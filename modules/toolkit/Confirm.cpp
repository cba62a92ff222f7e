/*
 * Builds each question as a dialog on the stack, runs it through platform::ui() and turns its
 * result code into a bool or an Answer. The two questions with a plain Yes/No share one button
 * pair in which No is the default, while the three-way question builds its own row with Yes as the
 * default. Labels, buttons and the text field are children of the dialog, so they are destroyed
 * with it when the function returns.
 */
#include "Confirm.h"

#include "toolkit/Entry.h"

#include "platform/Ui.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace toolkit {

namespace {

// The box belongs to `dialog` and its buttons end the dialog through accept and reject, so a
// caller only has to compare the result with QDialog::Accepted. Escape also rejects and therefore
// counts as No.
QDialogButtonBox *yesNo(QDialog &dialog)
{
    auto *buttons = new QDialogButtonBox(&dialog);
    QPushButton *yes =
        buttons->addButton(tr("Confirm", QStringLiteral("&Yes")), QDialogButtonBox::YesRole);
    QPushButton *no =
        buttons->addButton(tr("Confirm", QStringLiteral("&No")), QDialogButtonBox::NoRole);
    yes->setObjectName(QStringLiteral("Yes"));
    no->setObjectName(QStringLiteral("No"));
    // A slip of the Enter key must not delete anything.
    no->setDefault(true);
    QObject::connect(yes, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(no, &QPushButton::clicked, &dialog, &QDialog::reject);
    return buttons;
}

} // namespace

bool confirm(QWidget *parent, const QString &question)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("Confirm"));
    dialog.setWindowTitle(tr("Confirm", QStringLiteral("Confirm")));
    auto *layout = new QVBoxLayout(&dialog);
    auto *label = new QLabel(question, &dialog);
    label->setObjectName(QStringLiteral("Question"));
    label->setWordWrap(true);
    layout->addWidget(label);
    layout->addWidget(yesNo(dialog));
    // Run through the seam rather than with exec(), so that within runOption the dialog is first
    // widened to fit its title; the title must be set by then.
    return platform::ui().execDialog(dialog) == QDialog::Accepted;
}

Answer askYesNoCancel(QWidget *parent, const QString &question)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("YesNoCancel"));
    dialog.setWindowTitle(tr("Confirm", QStringLiteral("Confirm")));
    auto *layout = new QVBoxLayout(&dialog);
    auto *label = new QLabel(question, &dialog);
    label->setObjectName(QStringLiteral("Question"));
    label->setWordWrap(true);
    layout->addWidget(label);
    auto *buttons = new QDialogButtonBox(&dialog);
    // QT_TRANSLATE_NOOP only marks the captions for extraction; the translation happens in the
    // loop, in the session's language.
    const struct
    {
        const char *name;
        const char *caption;
        QDialogButtonBox::ButtonRole role;
        int result;
    } choices[] = {
        {"Yes", QT_TRANSLATE_NOOP("Confirm", "&Yes"), QDialogButtonBox::YesRole, QDialog::Accepted},
        {"No", QT_TRANSLATE_NOOP("Confirm", "&No"), QDialogButtonBox::NoRole, NoResult},
        {"Cancel", QT_TRANSLATE_NOOP("Confirm", "Cancel"), QDialogButtonBox::RejectRole,
         QDialog::Rejected},
    };
    for (const auto &c : choices) {
        QPushButton *b = buttons->addButton(tr("Confirm", QString::fromLatin1(c.caption)), c.role);
        b->setObjectName(QString::fromLatin1(c.name));
        QObject::connect(b, &QPushButton::clicked, &dialog,
                         [&dialog, result = c.result] { dialog.done(result); });
        if (c.result == QDialog::Accepted)
            b->setDefault(true);
    }
    layout->addWidget(buttons);
    // NoResult is 2 because QDialog already uses 0 for Rejected and 1 for Accepted. Escape gives 0
    // and lands in the default branch as Cancel.
    switch (platform::ui().execDialog(dialog)) {
    case QDialog::Accepted:
        return Answer::Yes;
    case NoResult:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

bool confirmByTyping(QWidget *parent, const QString &question, const QString &expected)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("ConfirmByTyping"));
    dialog.setWindowTitle(tr("Confirm", QStringLiteral("Confirm")));
    auto *layout = new QVBoxLayout(&dialog);
    auto *label = new QLabel(question, &dialog);
    label->setObjectName(QStringLiteral("Question"));
    label->setWordWrap(true);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto *typed = new QLineEdit(&dialog);
    typed->setObjectName(QStringLiteral("Typed"));
    layout->addWidget(typed);
    layout->addWidget(yesNo(dialog));
    typed->setFocus();
    // The text is compared only after Yes, and exactly: case and surrounding spaces count. Enter
    // in the field presses the default No.
    return platform::ui().execDialog(dialog) == QDialog::Accepted && typed->text() == expected;
}

} // namespace toolkit
