#include "Mnemonics.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSet>

namespace toolkit {

void assignMnemonics(QWidget &window, const QList<QPushButton *> &buttons)
{
    // Once the form has its final pages: the labels of one page share the window's buttons
    // and must differ among themselves; a page the user cannot see has no shortcuts active.
    QSet<QChar> reserved;
    auto letterOf = [](const QString &text) {
        const qsizetype at = text.indexOf(u'&');
        return at >= 0 && at + 1 < text.size() ? text.at(at + 1).toLower() : QChar();
    };
    for (QPushButton *b : buttons)
        reserved.insert(letterOf(b->text()));
    for (QFormLayout *form : window.findChildren<QFormLayout *>()) {
        QSet<QChar> used = reserved;
        QList<QLabel *> labels;
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem *item = form->itemAt(row, QFormLayout::LabelRole);
            auto *label = item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
            if (!label || !label->buddy())
                continue;
            if (label->buddy()->focusPolicy() == Qt::NoFocus)
                label->setText(QString(label->text()).remove(u'&'));
            else if (const QChar letter = letterOf(label->text()); !letter.isNull())
                used.insert(letter);
            else
                labels << label;
        }
        for (QLabel *label : labels) {
            const QString text = label->text();
            // A word's first letter reads best; any other letter of the caption will do.
            qsizetype chosen = -1;
            for (int pass = 0; pass < 2 && chosen < 0; ++pass)
                for (qsizetype i = 0; i < text.size() && chosen < 0; ++i) {
                    const QChar c = text.at(i);
                    const bool wordStart = i == 0 || !text.at(i - 1).isLetterOrNumber();
                    if (c.unicode() < 128 && c.isLetterOrNumber() && (pass == 1 || wordStart) &&
                        !used.contains(c.toLower()))
                        chosen = i;
                }
            if (chosen < 0)
                continue;
            used.insert(text.at(chosen).toLower());
            label->setText(QString(text).insert(chosen, u'&'));
        }
    }
}

} // namespace toolkit
