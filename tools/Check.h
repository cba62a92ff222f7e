#pragma once

#include <QString>
#include <QStringList>

// What `tessellan-setup --check` found in an installation's books.
struct CheckReport
{
    QStringList lines;   // in the user's language, a line per company and per difference
    int differences = 0; // slots of glm.DB that are not the sum of their posted lines
};

// Compares every account's period slots, this year's and last year's, with the sums of its
// posted lines, in every company of the data folder's comp.db. A company whose ledger was
// never set up has nothing to compare. Raises platform::Error when a company cannot be read.
CheckReport checkInstallation(const QString &dataFolder);
