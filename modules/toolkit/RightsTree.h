#pragma once

#include "toolkit/Rights.h"

#include <QList>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace toolkit {

// The rights as a tree of the catalogue: module, group, option; module and group items
// check all or none. It lives here, not in a module, because its check states are values
// Qt registers types for, and those must not point into a library that is unloaded.
class RightsTree
{
public:
    // `context` translates the module and group names.
    RightsTree(QWidget *parent, const char *context);
    QTreeWidget *widget() const { return m_tree; }
    void show(const RightsBlock &block);
    // Bits of options the catalogue does not know are kept as they were stored.
    RightsBlock block(RightsBlock base) const;

private:
    QTreeWidget *m_tree;
    QList<QTreeWidgetItem *> m_options;
};

} // namespace toolkit
