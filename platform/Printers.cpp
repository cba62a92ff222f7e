/*
 * Answers which printers are installed and which one is current, asking Qt's print support unless
 * setPrinters() has put another source in its place.
 */
#include "Printers.h"

#include <QPrinterInfo>

namespace platform {

namespace {

class SystemPrinters final : public Printers
{
public:
    QStringList installed() const override { return QPrinterInfo::availablePrinterNames(); }
    QString defaultPrinter() const override { return QPrinterInfo::defaultPrinterName(); }
    bool listedAtOnce() const override { return false; }
};

SystemPrinters g_system;
Printers *g_printers = nullptr;
QString g_current;
bool g_currentSet = false;

} // namespace

Printers &printers()
{
    return g_printers ? *g_printers : g_system;
}

// Ownership stays with the caller; null brings the system list back.
void setPrinters(Printers *replacement)
{
    g_printers = replacement;
    // A name chosen under the previous source is dropped, so currentPrinter() starts again from
    // the default.
    g_currentSet = false;
}

QString currentPrinter()
{
    return g_currentSet ? g_current : printers().defaultPrinter();
}

void setCurrentPrinter(const QString &name)
{
    g_current = name;
    g_currentSet = true;
}

} // namespace platform
