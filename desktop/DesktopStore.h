#pragma once

#include <QByteArray>
#include <QList>

class TUserDataModule;

// Desktop_Component_type: what a saved-desktop row holds.
enum class DesktopRowType : int {
    Wallpaper = 0,   // Wallpaper1's stream
    Icon = 1,        // one icon button's stream (built-in or shortcut)
    Panel = 2,       // one list panel's frame; the index is the panel number
    Grid = 3,        // one list grid; the index is the grid number
    Note = 4,        // RichEdit1
    Unused = 5,      // ignored when read
    CompanyBox = 6,  // index of the selected line
    ModuleBox = 7,   // index of the selected line
    PrinterBox = 8,  // index of the selected line
    LanguageBox = 9, // language id
};

// One saved-desktop row: a component's stream or one box's selection.
struct DesktopRow
{
    DesktopRow() = default;
    DesktopRow(int type, int index, QByteArray blob = {})
        : type(type), index(index), blob(std::move(blob))
    {
    }
    DesktopRow(DesktopRowType type, int index, QByteArray blob = {})
        : DesktopRow(int(type), index, std::move(blob))
    {
    }
    DesktopRowType kind() const { return DesktopRowType(type); }

    int type = 0;    // Desktop_Component_type, stored as is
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
