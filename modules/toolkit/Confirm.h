#pragma once

#include <QString>

class QWidget;

namespace toolkit {

// A Yes/No question through the dialog seam (objectName "Confirm"); true for Yes.
bool confirm(QWidget *parent, const QString &question);

// Asks the user to type `expected` to go on (objectName "ConfirmByTyping"); true only when
// the text typed is exactly `expected`.
bool confirmByTyping(QWidget *parent, const QString &question, const QString &expected);

} // namespace toolkit
