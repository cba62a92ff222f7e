#include "Ui.h"

#include "Error.h"
#include "HelpViewer.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

#include <exception>

namespace platform {

namespace {

class WidgetUi final : public Ui
{
public:
    void message(const QString &text) override
    {
        QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text,
                        QMessageBox::Ok, QApplication::activeWindow());
        box.exec();
    }
    int execDialog(QDialog &dialog) override { return dialog.exec(); }
    QString openFileName(QWidget *parent, const QString &caption, const QString &folder,
                         const QString &filter) override
    {
        return QFileDialog::getOpenFileName(parent, caption, folder, filter);
    }
    QString saveFileName(QWidget *parent, const QString &caption, const QString &folder,
                         const QString &filter) override
    {
        return QFileDialog::getSaveFileName(parent, caption, folder, filter);
    }
};

WidgetUi g_widgetUi;
Ui *g_ui = nullptr;

} // namespace

QString Ui::saveFileName(QWidget *, const QString &, const QString &, const QString &)
{
    return {};
}

void Ui::showHelp(const QString &nativeFile)
{
    showHelpViewer(nativeFile);
}

void Ui::showHelpTopic(const QString &nativeFile, int topic)
{
    showHelpViewer(nativeFile, topic);
}

Ui &ui()
{
    return g_ui ? *g_ui : g_widgetUi;
}

void setUi(Ui *replacement)
{
    g_ui = replacement;
}

bool guarded(const std::function<void()> &body)
{
    try {
        body();
        return true;
    } catch (const Abort &) {
        return true; // silent by design
    } catch (const Error &e) {
        ui().message(e.message());
    } catch (const std::exception &e) {
        ui().message(QString::fromUtf8(e.what()));
    }
    return false;
}

} // namespace platform
