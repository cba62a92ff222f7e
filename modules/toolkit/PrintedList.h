#pragma once

#include <QDialog>
#include <QList>
#include <QPageSize>
#include <QString>
#include <QStringList>

#include <memory>

class QPrinter;

namespace toolkit {

// A printed list: a title, column headings and rows of text, shown in a preview with Print
// (on the printer chosen in the desktop's printer box), PDF and CSV export. The option's code
// is the dialog's objectName; the exported files' suggested names start with it.
class PrintedList final : public QDialog
{
public:
    PrintedList(QString title, QStringList headings, QList<QStringList> rows,
                QWidget *parent = nullptr);
    ~PrintedList() override;

    // Columns of numbers: right-aligned and never wrapped.
    void setNumericColumns(const QList<int> &columns) { m_numeric = columns; }

    // A line of totals under the rows (a report's), printed in bold and exported last.
    void setTotalsLine(const QStringList &totals) { m_totals = totals; }
    const QStringList &totalsLine() const { return m_totals; }

    const QList<QStringList> &rows() const { return m_rows; }
    // The list as it is printed.
    QString html() const;
    // Prints on the desktop's printer; false (with a message) when it is not available.
    bool print();
    // Writes the list as a PDF file (native path) on the paper of the desktop's printer;
    // false with a message on failure, else the desktop's status bar names the file.
    bool exportPdf(const QString &file);
    // Asks for the PDF file through the dialog seam (objectName "ExportPdf"), in the user's
    // documents folder under suggestedFileName(), then writes it.
    bool exportPdfAsked();
    // The list as comma-separated values (RFC 4180): the headings, the rows and the totals,
    // lines ended by CR LF, a field holding a comma, a quote or a line break quoted.
    QString csv() const;
    // Writes csv() as UTF-8 to the file (native path); false with a message on failure, else
    // the desktop's status bar names the file.
    bool exportCsv(const QString &file);
    // Asks for the CSV file as exportPdfAsked() does (objectName "ExportCsv"), then writes it.
    bool exportCsvAsked();
    // "<option>_<company>_<yyyy-MM-dd>.<suffix>".
    QString suggestedFileName(const QString &suffix = QStringLiteral("pdf")) const;
    // The printer name the last print() went to.
    QString lastPrinter() const { return m_lastPrinter; }

    // The paper a list goes on without a printer to ask: the desktop's printer's default,
    // else the usual paper of the locale's country (Letter in the Americas, A4 elsewhere).
    static QPageSize defaultPageSize();

private:
    void render(QPrinter &printer) const;
    QString askFile(const char *objectName, const QString &caption, const QString &filter,
                    const QString &suffix);
    QString dateText() const;

    QString m_title;
    QStringList m_headings;
    QList<QStringList> m_rows;
    QStringList m_totals;
    QList<int> m_numeric;
    QString m_lastPrinter;
    std::unique_ptr<QPrinter> m_previewPrinter;
};

} // namespace toolkit
