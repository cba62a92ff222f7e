/*
 * Restores a user's saved desktop from typed rows and writes it back when it has changed.
 * Restoring reads the rows in two passes, then applies language, module, company and printer in a
 * fixed order, with the boxes' signals blocked so that no handler runs early. Saving turns the
 * owner's components into rows, and a snapshot of the same inputs lets a later call tell whether
 * anything differs. m_restoredWhole links the two directions: while it is false, a desktop
 * restored only in part does not replace the saved one without consent.
 */
#include "DesktopSession.h"

#include "ComponentStream.h"
#include "ListPanels.h"
#include "TransBtn.h"
#include "Wall.h"

#include "data/DataModules.h"
#include "platform/Component.h"
#include "platform/Error.h"
#include "platform/Localisation.h"
#include "platform/Registry.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QSignalBlocker>

namespace desktop {

namespace {

// The position of a name is the index its panel row is stored under, so reordering this list would
// make existing saved desktops address other panels. The same holds for gridNames.
const QStringList &panelNames()
{
    static const QStringList names{"ClientList", "SupplierList", "AccountsList", "EmployeeList",
                                   "ThingsToDoList"};
    return names;
}

const QStringList &gridNames()
{
    static const QStringList names{"DBGrid1", "DBGrid2", "DBGrid3", "DBGrid4"};
    return names;
}

void call(const std::function<void()> &f)
{
    if (f)
        f();
}

QString unreadRowMessage(const QList<DesktopRow> &rows, qsizetype at, const QString &error)
{
    // value() gives a default row when `at` is past the end, so building the message cannot itself
    // go out of range.
    const DesktopRow row = rows.value(at);
    return platform::tr2("DesktopSession",
                         QStringLiteral("Row %1 of %2 of your saved desktop (type %3, number %4) "
                                        "cannot be read: %5 The desktop is shown as far as it "
                                        "could be restored; the saved desktop is kept unless you "
                                        "choose to replace it when Tessellan closes."))
        .arg(at + 1)
        .arg(rows.size())
        .arg(row.type)
        .arg(row.index)
        .arg(error);
}

} // namespace

DesktopSession::DesktopSession(TUserDataModule &users, DesktopParts parts)
    : m_users(users), m_parts(std::move(parts))
{
}

void DesktopSession::Set_Desktop()
{
    const QList<DesktopRow> rows = DesktopStore(m_users).rows();
    // Cleared before reading, so that an exception from restoreRows leaves it false.
    m_restoredWhole = false;
    restoreRows(rows);
}

void DesktopSession::restoreRows(const QList<DesktopRow> &rows)
{
    DesktopParts &p = m_parts;
    int module = 0;
    // Without saved rows the icons already there stay, and the steps further down still run with
    // the boxes as they stand.
    if (!rows.isEmpty()) {
        // The saved desktop has every icon the user kept; the design ones go.
        call(p.iconsDestroyed);
        const QList<QObject *> existing = p.owner.components(); // destroying edits the list
        for (QObject *c : existing) {
            if (auto *icon = qobject_cast<TTransparentButton *>(c)) {
                p.owner.removeComponent(icon);
                delete icon;
            }
        }
    }

    // Declared outside the try block so that the handler can name the row at which either pass
    // stopped.
    qsizetype at = 0;
    // The row being read, for the message when it cannot be.
    const auto reading = [&](const std::function<void(const DesktopRow &)> &read) {
        for (at = 0; at < rows.size(); ++at)
            read(rows[at]);
    };
    // The lists are opened once the saved company is current, not first in the home one.
    QList<TListPanel *> lists;
    const auto openLists = [&] {
        for (TListPanel *panel : std::as_const(lists))
            p.panels.openList(panel);
        lists.clear();
    };
    // Icons are made hidden and shown together once read.
    QList<TTransparentButton *> icons;
    const auto showIcons = [&] {
        TTransparentButton::showTogether(icons);
        icons.clear();
    };
    try {
        // The first pass takes only the wallpaper and the panels, wherever they stand in the list;
        // the second takes everything else.
        reading([&](const DesktopRow &row) {
            if (row.kind() == DesktopRowType::Wallpaper) {
                readComponentStream(row.blob, p.wallpaper);
            } else if (row.kind() == DesktopRowType::Panel && p.panels.panel(row.index)) {
                TListPanel *panel = p.panels.panel(row.index);
                readComponentStream(row.blob, *panel);
                // Tag 1 marks a panel that was open. Panels 0 to 3 are lists and wait for
                // openLists; panel 4 has no list to load and is shown or hidden at once.
                if (panel->tag() == 1 && row.index < 4) {
                    if (!lists.contains(panel))
                        lists << panel;
                } else {
                    // When a panel has several rows the last one decides, so an earlier request to
                    // open it is withdrawn.
                    lists.removeAll(panel);
                    panel->setVisible(panel->tag() == 1);
                }
            }
        });

        reading([&](const DesktopRow &row) {
            switch (row.kind()) {
            case DesktopRowType::Icon: {
                auto *icon = new TTransparentButton(&p.wallpaper);
                icon->hide();
                p.owner.insertComponent(icon);
                readComponentStream(row.blob, *icon);
                if (p.iconCreated)
                    p.iconCreated(icon);
                // An icon is queued for showing only after its stream was read without error, and
                // only with tag 1.
                if (icon->tag() == 1)
                    icons << icon;
                break;
            }
            case DesktopRowType::Grid:
                if (TBrevantDBGrid *grid = p.panels.grid(row.index))
                    readComponentStream(row.blob, *grid);
                break;
            case DesktopRowType::Note:
                readComponentStream(row.blob, *p.panels.RichEdit1);
                break;
            case DesktopRowType::CompanyBox: {
                // Blocked because the change handler must not run while rows are still being read;
                // companyChange is called further down if it is needed.
                const QSignalBlocker block(p.companyBox);
                // A stored index beyond the present entries selects nothing: index 6 in a box of 4
                // gives -1, which is replaced by the first company after the rows are read.
                p.companyBox.setCurrentIndex(row.index < p.companyBox.count() ? row.index : -1);
                break;
            }
            case DesktopRowType::ModuleBox:
                // Only noted here, since applying it has to wait until the language is set.
                module = row.index;
                break;
            case DesktopRowType::PrinterBox: {
                const QSignalBlocker block(p.printerBox);
                p.printerBox.setCurrentIndex(row.index < p.printerBox.count() ? row.index : -1);
                break;
            }
            case DesktopRowType::LanguageBox: {
                const QSignalBlocker block(p.languageBox);
                // The language row holds an id, not a position, so it is looked up in the item
                // data; an id no longer offered gives -1.
                p.languageBox.setCurrentIndex(p.languageBox.findData(row.index));
                break;
            }
            default:
                break;
            }
        });
    } catch (const platform::Error &e) {
        // What was restored until then stays, the icons and lists read before the row too.
        showIcons();
        openLists();
        // m_restoredWhole is still false at this point, so saveIfChanged writes nothing and
        // saveAtExit asks first. The language, module, company and printer steps below are
        // skipped.
        throw platform::Error(unreadRowMessage(rows, at, e.message()));
    }
    showIcons();
    m_restoredWhole = true;
    // Panel rows are saved bottom first, so the panel that was on top is on top again.
    QList<int> panelOrder;
    for (const DesktopRow &row : rows) {
        if (row.kind() == DesktopRowType::Panel)
            panelOrder << row.index;
    }
    p.panels.restoreStacking(panelOrder);
    call(p.componentsRestored);

    auto &localisation = platform::Localisation::instance();
    // With no language selected currentData() is empty and converts to id 0.
    localisation.setCurrent(p.languageBox.currentData().toInt());
    if (p.languageChanged)
        p.languageChanged(localisation.currentId());

    {
        const QSignalBlocker block(p.moduleBox);
        // The stored index refers to the box with entry 5 still in it, so it is set before that
        // entry is removed. applyModule then gets whatever index remains after the removal.
        p.moduleBox.setCurrentIndex(module < p.moduleBox.count() ? module : -1);
        const bool payroll = p.payrollEnabled && p.payrollEnabled();
        if (!payroll && p.moduleBox.count() > 5)
            p.moduleBox.removeItem(5);
    }
    if (p.applyModule)
        p.applyModule(p.moduleBox.currentIndex());

    if (p.companyBox.currentIndex() < 0 && p.companyBox.count() > 0) {
        const QSignalBlocker block(p.companyBox);
        p.companyBox.setCurrentIndex(0);
    }
    // The company is changed only when the box names another one than the session already has,
    // which spares a needless switch.
    const QString session = p.companyName ? p.companyName() : QString();
    if (p.companyBox.currentIndex() >= 0 && p.companyBox.currentText() != session)
        call(p.companyChange);
    openLists();
    call(p.printerChange);
    call(p.statusBar);
    call(p.optionLists);
}

QList<DesktopRow> DesktopSession::currentRows() const
{
    const DesktopParts &p = m_parts;
    QList<DesktopRow> rows;
    // Counts every component, including those that produce no row. It is the index of wallpaper,
    // icon and note rows, and of panels and grids whose name is not in the lists above.
    int n = 0;
    for (QObject *c : p.owner.components()) {
        const QString name = c->objectName();
        if (qobject_cast<TWallpaper *>(c))
            rows.append({DesktopRowType::Wallpaper, n, writeComponentStream(*c)});
        else if (qobject_cast<TTransparentButton *>(c))
            rows.append({DesktopRowType::Icon, n, writeComponentStream(*c)});
        else if (qobject_cast<QGroupBox *>(c))
            rows.append({DesktopRowType::Panel,
                         panelNames().contains(name) ? int(panelNames().indexOf(name)) : n,
                         writeComponentStream(*c)});
        else if (qobject_cast<TBrevantDBGrid *>(c))
            rows.append({DesktopRowType::Grid,
                         gridNames().contains(name) ? int(gridNames().indexOf(name)) : n,
                         writeComponentStream(*c)});
        else if (qobject_cast<TRichEdit *>(c))
            rows.append({DesktopRowType::Note, n, writeComponentStream(*c)});
        else if (c == &p.companyBox)
            rows.append({DesktopRowType::CompanyBox, p.companyBox.currentIndex()});
        else if (c == &p.moduleBox)
            rows.append({DesktopRowType::ModuleBox, p.moduleBox.currentIndex()});
        else if (c == &p.printerBox)
            rows.append({DesktopRowType::PrinterBox, p.printerBox.currentIndex()});
        else if (c == &p.languageBox)
            rows.append({DesktopRowType::LanguageBox, p.languageBox.currentData().toInt()});
        ++n;
    }
    // The panel rows keep their places in the list but follow the stacking order, bottom
    // first; each keeps its own panel number as its index.
    QList<qsizetype> panelSlots;
    QHash<int, DesktopRow> panelRows;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].kind() == DesktopRowType::Panel) {
            panelSlots << i;
            panelRows.insert(rows[i].index, rows[i]);
        }
    }
    qsizetype slot = 0;
    // If rows 2 and 5 hold panels 0 and 1 and the stacking order is 1, 0, then row 2 gets panel 1
    // and row 5 panel 0. take() removes each panel once it is placed.
    for (int number : p.panels.stackingOrder()) {
        if (slot < panelSlots.size() && panelRows.contains(number))
            rows[panelSlots[slot++]] = panelRows.take(number);
    }
    // Panels the stacking order did not mention fill the slots that are left, so none of them is
    // lost.
    for (auto it = panelRows.cbegin(); it != panelRows.cend() && slot < panelSlots.size(); ++it)
        rows[panelSlots[slot++]] = it.value();
    return rows;
}

// Collects what currentRows depends on without building rows. With `against` the component streams
// are compared with the saved ones and not stored, so `in` then has no streams and cannot serve as
// the next snapshot. A component type that gains a row in currentRows must be added here too, or
// its changes will not cause a save.
bool DesktopSession::readInputs(RowInputs &in, StreamInputs *against) const
{
    const DesktopParts &p = m_parts;
    if (against)
        against->rewind();
    // After the first difference no more streams are compared, but the loop goes on to fill parts
    // and boxes.
    bool same = true;
    const QList<QObject *> &components = p.owner.components();
    in.parts.reserve(2 * components.size());
    for (QObject *c : components) {
        // Address and class together identify a component, so one of another class created at a
        // reused address still counts as a change.
        in.parts << c << c->metaObject();
        if (c == &p.companyBox)
            in.boxes << p.companyBox.currentIndex();
        else if (c == &p.moduleBox)
            in.boxes << p.moduleBox.currentIndex();
        else if (c == &p.printerBox)
            in.boxes << p.printerBox.currentIndex();
        else if (c == &p.languageBox)
            in.boxes << p.languageBox.currentData().toInt();
        else if (!qobject_cast<TWallpaper *>(c) && !qobject_cast<TTransparentButton *>(c) &&
                 !qobject_cast<QGroupBox *>(c) && !qobject_cast<TBrevantDBGrid *>(c) &&
                 !qobject_cast<TRichEdit *>(c))
            continue;
        else if (!against)
            in.streams.append(*c);
        else if (same)
            same = against->matchNext(*c);
    }
    in.panelOrder = p.panels.stackingOrder();
    // Saved streams left over mean that a component has gone, which is a change even if all the
    // others matched.
    return same && (!against || against->atEnd());
}

void DesktopSession::Save_Desktop(const QRect &frame)
{
    const QList<DesktopRow> rows = currentRows();
    DesktopStore(m_users).replaceRows(rows);
    // Emptied first because readInputs appends to the lists it is given.
    m_saved = {};
    readInputs(m_saved);
    m_restoredWhole = true; // what is saved now is the whole desktop

    platform::Registry registry;
    registry.open();
    // The order is height, x, y, width: a frame at 10,20 of 800 by 600 is written as
    // "600,10,20,800,Y".
    registry.write(QStringLiteral("tsdesk"), QStringLiteral("Form"),
                   QStringLiteral("%1,%2,%3,%4,Y")
                       .arg(frame.height())
                       .arg(frame.x())
                       .arg(frame.y())
                       .arg(frame.width()));
}

// Takes the present state as the one to compare with, without writing anything. Restoring does not
// refresh m_saved, so this has to follow a restore whose result should count as unchanged.
void DesktopSession::markSaved()
{
    m_saved = {};
    readInputs(m_saved);
}

bool DesktopSession::saveIfChanged(const QRect &frame)
{
    // A desktop restored only in part would overwrite the rows that could not be read, so it is
    // not saved here at all.
    if (!m_restoredWhole)
        return false;
    RowInputs now;
    if (readInputs(now, &m_saved.streams) && now.parts == m_saved.parts &&
        now.boxes == m_saved.boxes && now.panelOrder == m_saved.panelOrder)
        return false;
    Save_Desktop(frame);
    return true;
}

bool DesktopSession::saveAtExit(const QRect &frame, const std::function<bool()> &confirmReplace)
{
    // The question is asked only after an incomplete restore, and a missing callback counts as a
    // refusal.
    if (!m_restoredWhole && !(confirmReplace && confirmReplace()))
        return false;
    Save_Desktop(frame);
    return true;
}

} // namespace desktop
