#pragma once

#include "toolkit/Session.h"

#include "engine/TableSchema.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace platform {
class Table;
}

namespace toolkit {

// A pick list: the rows of a lookup, the first column a code, with a search line that makes
// current the first row whose code begins with what is typed, else the first whose
// description has a word beginning with each typed word (accents and case aside); when none
// does, no row is current. OK, Enter or a double click gives the current row's code; Escape,
// Cancel or no current row gives an empty text.
// `objectName` is the dialog's name for the dialog seam; texts are English, in `context`.
QString pickCode(const char *context, const QString &objectName, const QString &title,
                 const QStringList &headings, const QList<QStringList> &rows);

// The same over a company table of any size: its rows in the order of the primary index,
// read as the list scrolls (a few hundred at a time, never the whole table), the search line
// seeking on the code. `fields` name the columns, the key (the code) first; nothing of the
// table stays in memory once the list is closed.
QString pickFromTable(const char *context, const QString &objectName, const QString &title,
                      const QStringList &headings, const Session &session,
                      const platform::TableSchema &schema, const QStringList &fields);

// The rows of a company table for a pick list: the named fields of every row `keep` accepts
// (all rows when unset), in the order of the primary index.
QList<QStringList> pickRows(const Session &session, const platform::TableSchema &schema,
                            const QStringList &fields,
                            const std::function<bool(platform::Table &)> &keep = {});

// A text lookup export's answer: the chosen code into the caller's variable, which keeps
// what it had when nothing was chosen.
void answerLookup(const char **result, const QString &code);

} // namespace toolkit
