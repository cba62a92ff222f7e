#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The installed printers and the program's current one. Tests install a list of their own.
class Printers
{
public:
    virtual ~Printers() = default;
    virtual QStringList installed() const = 0;
    virtual QString defaultPrinter() const = 0;
    // Whether installed() answers without waiting on the print system (its plugin loaded,
    // its server reached); the program's start lists the printers later when it does not.
    virtual bool listedAtOnce() const { return true; }
};

Printers &printers();
void setPrinters(Printers *replacement);

// The printer the program prints on; starts as the system default.
QString currentPrinter();
void setCurrentPrinter(const QString &name);

} // namespace platform
