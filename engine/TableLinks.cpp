/*
 * Passes record and active changes to the data sources' listeners and keeps a detail table in step
 * with its master. When a master calls notifyDetails(), each detail runs followMaster(), which
 * takes new filter values from the master's fields. An unwatched detail then only marks its first
 * row as pending, and settle() reads it later.
 */
#include "TableImpl.h"

#include "platform/Error.h"

#include <algorithm>

namespace platform {

void Table::Impl::Links::recordChanged(Field *field)
{
    tellListeners([field](const DataSource::Listener &l) {
        if (l.recordChanged)
            l.recordChanged(field);
    });
}

void Table::Impl::Links::activeChanged()
{
    tellListeners([](const DataSource::Listener &l) {
        if (l.activeChanged)
            l.activeChanged();
    });
}

void Table::Impl::Links::notifyDetails()
{
    if (sources.isEmpty())
        return;
    // Both loops run over copies, so a list changed while a detail follows does not upset them.
    const QList<DataSource *> watching = sources;
    for (DataSource *source : watching) {
        const QList<Table *> details = source->m_details;
        for (Table *detail : details)
            detail->d->links.followMaster();
    }
}

void Table::Impl::Links::syncFilter()
{
    t.filterValues.clear();
    t.filterOpen = true;
    if (!master)
        return;
    // The master may itself be a detail with its first row still pending, so it settles before its
    // cursor and fields are looked at.
    Table *masterTable = master->dataSet();
    if (masterTable)
        masterTable->d->settle();
    if (!masterTable || !masterTable->active() ||
        (!masterTable->d->editing() && masterTable->d->source == Source::None)) {
        t.filterOpen = false;
        return;
    }
    for (const QString &name : std::as_const(masterFields)) {
        Field *field = masterTable->findField(name);
        if (!field) {
            t.failWith(engineText("Master field '%1' not found in '%2'.")
                           .arg(name, masterTable->m_tableName));
        }
        // An invalid value closes the filter but is still appended, which keeps filterValues in
        // line with masterFields.
        const QVariant value = field->value();
        if (!value.isValid())
            t.filterOpen = false;
        t.filterValues.append(value);
    }
}

void Table::Impl::Links::followMaster()
{
    if (t.q->m_state != State::Browse)
        return;
    syncFilter();
    if (!watched()) {
        // A master that moves on again before anyone looks, or a detail row that is
        // inserted next, costs no read.
        t.releaseStatement();
        t.pendingFirst = true;
        return;
    }
    t.toFirst();
    t.arrived(true);
}

bool Table::Impl::Links::watched() const
{
    if (t.q->afterScroll || !t.calc.isEmpty())
        return true;
    return std::any_of(sources.begin(), sources.end(), [](const DataSource *source) {
        return !source->m_listeners.isEmpty() || !source->m_details.isEmpty();
    });
}

} // namespace platform
