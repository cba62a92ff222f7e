#pragma once

#include <QString>

class QWidget;

namespace toolkit {

// A Yes/No question through the dialog seam (objectName "Confirm"); true for Yes.
bool confirm(QWidget *parent, const QString &question);

enum class Answer { Yes, No, Cancel };

// A Yes/No/Cancel question through the dialog seam (objectName "YesNoCancel"): the dialog's
// result is QDialog::Accepted for Yes, NoResult for No and Rejected for Cancel (Escape).
Answer askYesNoCancel(QWidget *parent, const QString &question);
constexpr int NoResult = 2;

// Asks the user to type `expected` to go on (objectName "ConfirmByTyping"); true only when
// the text typed is exactly `expected`.
bool confirmByTyping(QWidget *parent, const QString &question, const QString &expected);

} // namespace toolkit
