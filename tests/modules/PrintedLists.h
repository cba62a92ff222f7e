#pragma once

// Running a printed-list option as the desktop does: the rows it showed, its export to PDF.
#include "Fixtures.h"

#include "DesktopApplication.h"
#include "shell/LogoMain.h"
#include "toolkit/PrintedList.h"

#include <QFileDialog>
#include <QPushButton>
#include <QTest>

#include <functional>

// Runs `code` and returns the rows of the list it showed, in the window named `window` (empty:
// any, for a list that asks a question first); `also` then acts in the list.
inline QList<QStringList> listRows(ScriptedUi &ui, const QString &code, const QString &window,
                                   const std::function<void(QDialog &)> &also = {})
{
    QList<QStringList> rows;
    ui.queueDialog({window, QDialog::Rejected, [&](QDialog &d) {
                        auto *list = dynamic_cast<toolkit::PrintedList *>(&d);
                        QVERIFY2(list, qPrintable(d.objectName()));
                        // Copies: the module's literals leave with its library.
                        for (const QStringList &row : list->rows()) {
                            QStringList copy;
                            for (const QString &cell : row)
                                copy << QString(cell.constData(), cell.size());
                            rows << copy;
                        }
                        if (also)
                            also(d);
                    }});
    desktopApp.LogoAppForm->RunOption(code);
    return rows;
}

// Exports the list shown in `list` to `file` as a user does: its Pdf button, then the save
// dialog.
inline void exportPdf(ScriptedUi &ui, QDialog &list, const QString &file)
{
    ui.queueDialog({"ExportPdf", QDialog::Accepted, [file](QDialog &chooser) {
                        static_cast<QFileDialog &>(chooser).selectFile(file);
                    }});
    list.findChild<QPushButton *>("Pdf")->click();
}
