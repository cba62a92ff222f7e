#pragma once

#include "ComponentStream.h"
#include "DesktopStore.h"

#include <QList>
#include <QRect>
#include <QString>

#include <functional>

class QComboBox;
class TTransparentButton;
class TUserDataModule;
class TWallpaper;
namespace platform {
class ComponentOwner;
}
namespace desktop {
class ListPanels;
}

namespace desktop {

// The parts of the main window the saved desktop is made of, and the window's own steps
// the restore ends with. Callbacks may be empty.
struct DesktopParts
{
    DesktopParts(platform::ComponentOwner &owner, TWallpaper &wallpaper, ListPanels &panels,
                 QComboBox &companyBox, QComboBox &moduleBox, QComboBox &printerBox,
                 QComboBox &languageBox)
        : owner(owner), wallpaper(wallpaper), panels(panels), companyBox(companyBox),
          moduleBox(moduleBox), printerBox(printerBox), languageBox(languageBox)
    {
    }

    platform::ComponentOwner &owner;
    TWallpaper &wallpaper;
    ListPanels &panels;
    QComboBox &companyBox;
    QComboBox &moduleBox;
    QComboBox &printerBox;
    QComboBox &languageBox;

    // Gives a restored icon its double-click handler (and remembers EmployeeBtn).
    std::function<void(TTransparentButton *)> iconCreated;
    // Called before the restore destroys the design icons.
    std::function<void()> iconsDestroyed;
    // Called once every component row has been read (both passes), before the boxes
    // take effect: the place for anything that depends on the restored components.
    std::function<void()> componentsRestored;
    // Whether the payroll module line stays in the module box.
    std::function<bool()> payrollEnabled;
    std::function<void(int module)> applyModule;
    std::function<QString()> companyName; // the session's CompanyName
    std::function<void()> companyChange;  // CompanyBox1Change
    std::function<void()> printerChange;  // ComboBoxChange
    std::function<void()> statusBar;      // UpdateStatusBar
    std::function<void()> optionLists;    // the create-shortcut lists
    // The session's LanguageId follows the restored language.
    std::function<void(int languageId)> languageChanged;
};

// The logged-in user's desktop: restored from Desktop.db after the login, written back at
// close, one row per component or box.
class DesktopSession final
{
public:
    DesktopSession(TUserDataModule &users, DesktopParts parts);

    // Rebuilds the desktop from the user's rows. The open lists are opened once the saved
    // company is current (after companyChange), so never first in the home company. A row
    // that cannot be read stops the restore there with an error naming the row; what was
    // restored until then stays.
    void Set_Desktop();
    // False after a restore that stopped at a row: the saved rows hold more than the
    // desktop shows, so they are replaced only when the user says so.
    bool restoredWhole() const { return m_restoredWhole; }

    // The rows the desktop is made of now, in the owner's component order.
    QList<DesktopRow> currentRows() const;

    // Replaces the user's rows with the current ones (one transaction) and writes the
    // window placement `frame` (left, top, width, height) as the registry value "Form".
    void Save_Desktop(const QRect &frame);

    // The current rows become the ones known to be saved (after the login's restore).
    void markSaved();
    // Saves when the desktop differs from the rows last saved or restored and the restore
    // was whole; true when it saved.
    bool saveIfChanged(const QRect &frame);
    // The save at close: after a partial restore only when `confirmReplace` says so.
    // True when it saved.
    bool saveAtExit(const QRect &frame, const std::function<bool()> &confirmReplace);

private:
    // What the rows are made of, compared instead of the rows themselves: equal inputs
    // give equal rows.
    struct RowInputs
    {
        QList<const void *> parts; // each component and its class, in the owner's order
        QList<int> boxes;
        QList<int> panelOrder;
        StreamInputs streams;
    };
    // Reads the inputs of the desktop now into `in`. With `against`, the component streams
    // are matched against its instead of recorded, and the answer is whether all matched.
    bool readInputs(RowInputs &in, StreamInputs *against = nullptr) const;
    void restoreRows(const QList<DesktopRow> &rows);
    TUserDataModule &m_users;
    DesktopParts m_parts;
    bool m_restoredWhole = true;
    RowInputs m_saved;
};

} // namespace desktop
