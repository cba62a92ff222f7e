#include "KeySearch.h"

#include <QElapsedTimer>

#include <algorithm>

namespace toolkit {

namespace {

// Rows between two keys of the sample: the walk after a seek is at most this long while
// nobody writes the table.
constexpr int Step = 256;

} // namespace

KeySearch::KeySearch(platform::Table &table, QString keyField)
    : m_table(table), m_keyField(std::move(keyField))
{
}

void KeySearch::restart()
{
    m_reader.close();
    m_sample.clear();
    m_previous.clear();
    m_row = 0;
    m_done = false;
}

bool KeySearch::sampleSome(int milliseconds)
{
    if (m_done)
        return true;
    if (!m_reader.active()) {
        m_reader.setDatabaseName(m_table.databaseName());
        m_reader.setTableName(m_table.tableName());
        m_reader.addField(m_table.fieldByName(m_keyField).def());
        m_reader.setReadOnly(true);
        m_reader.open();
        m_reader.first();
    }
    QElapsedTimer spent;
    spent.start();
    const platform::Field &key = m_reader.fieldByName(m_keyField);
    while (!m_reader.eof()) {
        const QString k = key.asString();
        if (k < m_previous) {
            m_ordered = false;
            m_done = true;
            m_sample.clear();
            m_reader.close();
            return true;
        }
        m_previous = k;
        if (m_row % Step == 0)
            m_sample << k;
        m_reader.next();
        ++m_row;
        if (m_row % 64 == 0 && spent.elapsed() >= milliseconds)
            return false;
    }
    m_reader.close(); // its cursor and buffers go; the sample stays
    m_done = true;
    return true;
}

std::optional<QString> KeySearch::seekPrefix(const QString &prefix)
{
    if (prefix.isEmpty())
        return std::nullopt;
    // A prefix beyond what is read so far waits for the sample to reach it.
    while (!m_done && (m_sample.isEmpty() || m_sample.last() < prefix))
        sampleSome(1000);
    if (!m_ordered)
        return std::nullopt;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The last sampled key before the prefix; one deleted since gives way to the one
        // before it.
        auto it = std::lower_bound(m_sample.cbegin(), m_sample.cend(), prefix);
        bool placed = false;
        while (it != m_sample.cbegin() && !placed)
            placed = m_table.locate(m_keyField, *--it);
        if (!placed)
            m_table.first();
        const platform::Field &key = m_table.fieldByName(m_keyField);
        for (int walked = 0; !m_table.eof() && walked <= 4 * Step; m_table.next(), ++walked) {
            const QString k = key.asString();
            if (k >= prefix)
                return k.startsWith(prefix) ? std::optional<QString>(k) : std::nullopt;
        }
        if (m_table.eof())
            return std::nullopt;
        // Many rows were added since the sample was read: read it again, now.
        restart();
        while (!sampleSome(1000)) {
        }
        if (!m_ordered)
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace toolkit
