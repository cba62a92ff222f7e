#pragma once

#include <QByteArray>
#include <QList>

class TUserDataModule;

// One saved-desktop row: a component's stream or one box's selection.
struct DesktopRow
{
    int type = 0;    // Desktop_Component_type
    int index = 0;   // Desktop_ComponentIndex
    QByteArray blob; // Desktop_Component; empty for the box rows

    bool operator==(const DesktopRow &other) const = default;
};

// The saved desktop of the user on whom the users table stands, in Desktop.db.
class DesktopStore final
{
public:
    explicit DesktopStore(TUserDataModule &module) : m_module(module) {}

    // The user's rows in table order.
    QList<DesktopRow> rows();

    // Deletes the user's rows and writes `rows` in their place, in one transaction on the
    // table's database: when any write fails the previous rows stay and the error is raised.
    void replaceRows(const QList<DesktopRow> &rows);

private:
    void openTable();

    TUserDataModule &m_module;
};
