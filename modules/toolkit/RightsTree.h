#pragma once

#include "toolkit/Rights.h"

#include <QList>
#include <QPointer>
#include <QTreeWidget>

#include <functional>

class QWidget;

namespace toolkit {

// The rights as a tree of the catalogue: module, group, option; module and group items
// check all or none. It lives here, not in a module, because its check states are values
// Qt registers types for, and those must not point into a library that is unloaded.
//
// The tree of some three hundred items costs more than the rest of a window: page() holds
// it and builds it the first time the page is shown; until then show() and block() work
// on the block alone.
class RightsTree
{
public:
    // `context` translates the module and group names.
    RightsTree(QWidget *parent, const char *context);
    ~RightsTree();
    RightsTree(const RightsTree &) = delete;
    RightsTree &operator=(const RightsTree &) = delete;

    // The page that shows the tree, built when it is first shown.
    QWidget *page() const { return m_page; }
    // The tree itself, built now if it was not yet.
    QTreeWidget *widget() const;
    bool built() const { return m_tree != nullptr; }

    void show(const RightsBlock &block);
    // Bits of options the catalogue does not know are kept as they were stored.
    RightsBlock block(RightsBlock base) const;
    // Called when the user checks or unchecks an item (not when show() fills the tree).
    std::function<void()> edited;

private:
    void build();

    const char *m_context;
    QWidget *m_page;
    QPointer<QTreeWidget> m_tree;
    QList<QTreeWidgetItem *> m_options;
    RightsBlock m_shown;
    bool m_filling = false;
    QPointer<QObject> m_watch;
};

} // namespace toolkit
