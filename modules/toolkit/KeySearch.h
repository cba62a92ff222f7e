#pragma once

#include "engine/Table.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace toolkit {

// Finds the first row whose text key starts with what a user has typed, on a table of any
// size, without reading it whole at every key: a sample of every Step-th key in index order
// narrows the place to a few rows, which the cursor walks. The sample is read by a cursor of
// its own, a little at a time while the window waits for the user (sampleSome), so that no
// key press pays for it. It is a hint: rows written since make the walk longer, never the
// answer wrong; once a walk grows long the sample is read again.
class KeySearch final
{
public:
    // `table`: the window's, open; its cursor is what seekPrefix moves.
    KeySearch(platform::Table &table, QString keyField);

    // Reads on in the sample for about `milliseconds`; true once it is whole.
    bool sampleSome(int milliseconds);
    bool sampled() const { return m_done; }
    // False once the cursor turned out not to be in the order of the key (the table is read
    // by another index): then the caller walks the rows instead.
    bool ordered() const { return m_ordered; }

    // Moves the table's cursor to the first row whose key starts with `prefix` and returns
    // that key; nothing (the cursor somewhere near where it would be) when no key does.
    // Keys compare as the backends order text: by character code. Nothing either when the
    // cursor is not in key order.
    std::optional<QString> seekPrefix(const QString &prefix);

private:
    void restart();

    platform::Table &m_table;
    QString m_keyField;
    platform::Table m_reader; // the sample's own cursor, open while it reads
    QStringList m_sample;     // every Step-th key, in index order
    qint64 m_row = 0;         // rows the reader has passed
    QString m_previous;       // the key the reader passed last
    bool m_done = false;
    bool m_ordered = true;
};

} // namespace toolkit
