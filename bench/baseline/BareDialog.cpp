// StartBench's baseline: a bare Qt program showing a dialog made as the login's password
// dialog is (a label, a password field, a check box, OK and Cancel, in the application's
// font), run with exec() as the login runs it. Once the dialog is painted and the event
// loop has nothing left to do, it writes a line to descriptor TESS_SHOWN_FD, as the
// desktop's dialog seam does, and quits.
#include "Idle.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <unistd.h>

class Dialog final : public QDialog
{
    bool event(QEvent *event) override
    {
        const bool handled = QDialog::event(event);
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            QTimer::singleShot(0, this, [this] {
                bench::runUntilIdle();
                [[maybe_unused]] auto n =
                    ::write(qEnvironmentVariableIntValue("TESS_SHOWN_FD"), "exposed\n", 8);
                reject();
            });
        }
        return handled;
    }
    bool m_painted = false;
};

template <typename T> T *placed(QWidget *parent, QRect geometry)
{
    auto *w = new T(parent);
    w->setGeometry(geometry);
    return w;
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Dialog dialog;
    dialog.setModal(true);
    dialog.setFixedSize(233, 138);
    dialog.setWindowTitle(QStringLiteral("Password Dialog"));
    auto *label = placed<QLabel>(&dialog, QRect(8, 9, 217, 16));
    label->setText(QStringLiteral("Enter password:"));
    auto *password = placed<QLineEdit>(&dialog, QRect(8, 27, 217, 21));
    password->setEchoMode(QLineEdit::Password);
    label->setBuddy(password);
    placed<QCheckBox>(&dialog, QRect(8, 58, 217, 17))
        ->setText(QStringLiteral("Use Standard Desktop"));
    auto *ok = placed<QPushButton>(&dialog, QRect(30, 102, 75, 25));
    ok->setText(QStringLiteral("OK"));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    auto *cancel = placed<QPushButton>(&dialog, QRect(124, 102, 75, 25));
    cancel->setText(QStringLiteral("Cancel"));
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    dialog.exec();
    return 0;
}
