#pragma once

#include <QList>

class QPushButton;
class QWidget;

namespace toolkit {

// Gives every label of the window's forms whose field takes the focus a mnemonic (Alt and a
// letter of its caption, in the window's language): letters differ within a form and from the
// buttons', a word's first letter first. A label that already has one keeps it; the label of a
// field Tab passes by has none.
void assignMnemonics(QWidget &window, const QList<QPushButton *> &buttons);

} // namespace toolkit
