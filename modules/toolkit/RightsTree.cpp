#include "RightsTree.h"

#include "toolkit/Entry.h"

#include "launcher/Catalogue.h"

#include <QTreeWidget>

namespace toolkit {

RightsTree::RightsTree(QWidget *parent, const char *context) : m_tree(new QTreeWidget(parent))
{
    auto tx = [context](const QString &english) { return tr(context, english); };
    m_tree->setObjectName(QStringLiteral("Rights"));
    m_tree->setHeaderLabel(tx(QStringLiteral("Rights")));
    static const char *const groups[] = {"Edit", "Transactions", "Reports", "Procedures"};
    const bool french = session().french();
    for (const ModuleEntry &module : catalogue::modules()) {
        auto *moduleItem = new QTreeWidgetItem(m_tree, {tx(QString::fromLatin1(module.english))});
        moduleItem->setFlags(moduleItem->flags() | Qt::ItemIsUserCheckable |
                             Qt::ItemIsAutoTristate);
        for (int group = 0; group < 4; ++group) {
            const QList<OptionEntry> options = catalogue::optionsOf(module.tag, group);
            if (options.isEmpty())
                continue;
            auto *groupItem =
                new QTreeWidgetItem(moduleItem, {tx(QString::fromLatin1(groups[group]))});
            groupItem->setFlags(groupItem->flags() | Qt::ItemIsUserCheckable |
                                Qt::ItemIsAutoTristate);
            for (const OptionEntry &o : options) {
                auto *item = new QTreeWidgetItem(groupItem, {(french ? o.french : o.english) +
                                                             QStringLiteral(" (") + o.code + u')'});
                item->setData(0, Qt::UserRole, o.rightBit());
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(0, Qt::Unchecked);
                m_options << item;
            }
        }
    }
}

void RightsTree::show(const RightsBlock &block)
{
    for (QTreeWidgetItem *item : m_options)
        item->setCheckState(0, block.has(item->data(0, Qt::UserRole).toInt()) ? Qt::Checked
                                                                              : Qt::Unchecked);
}

RightsBlock RightsTree::block(RightsBlock base) const
{
    for (QTreeWidgetItem *item : m_options)
        base.set(item->data(0, Qt::UserRole).toInt(), item->checkState(0) == Qt::Checked);
    return base;
}

} // namespace toolkit
