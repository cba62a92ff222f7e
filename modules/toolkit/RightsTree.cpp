/*
 * Shows a RightsBlock as a tree of checkable items and reads the checks back into a block. Until
 * the tree exists, m_shown alone holds the rights: show() stores them there, and build() takes the
 * first check states from it. Afterwards the option items hold the current state, including the
 * user's changes, and block() reads them instead. Building is triggered by the page's first show
 * event or by widget(), whichever comes first.
 */
#include "RightsTree.h"

#include "toolkit/Entry.h"

#include "launcher/Catalogue.h"

#include <QEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace toolkit {

namespace {

// Builds the tree when its page is first shown.
class ShowWatch final : public QObject
{
public:
    // The page is the parent, so the watch goes with it if the window is destroyed first.
    ShowWatch(QWidget *page, std::function<void()> onShow)
        : QObject(page), m_onShow(std::move(onShow))
    {
        page->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The callback is emptied before it runs, so later show events do nothing. Returning false
        // lets the page handle the event as usual.
        if (event->type() == QEvent::Show && m_onShow)
            std::exchange(m_onShow, nullptr)();
        return false;
    }

private:
    std::function<void()> m_onShow;
};

} // namespace

RightsTree::RightsTree(QWidget *parent, const char *context)
    : m_context(context), m_page(new QWidget(parent))
{
    m_page->setObjectName(QStringLiteral("RightsPage"));
    auto *layout = new QVBoxLayout(m_page);
    layout->setContentsMargins(0, 0, 0, 0);
    m_watch = new ShowWatch(m_page, [this] { build(); });
}

RightsTree::~RightsTree()
{
    // The page belongs to the window; what refers to this object must not outlive it.
    delete m_watch;
    // The page may outlive this object, and the itemChanged lambda holds this. Both pointers are
    // QPointers, so they are already null if the window deleted the page earlier.
    if (m_tree)
        QObject::disconnect(m_tree, nullptr, nullptr, nullptr);
}

QTreeWidget *RightsTree::widget() const
{
    const_cast<RightsTree *>(this)->build();
    return m_tree;
}

void RightsTree::build()
{
    if (m_tree)
        return;
    auto tx = [this](const QString &english) { return tr(m_context, english); };
    m_tree = new QTreeWidget(m_page);
    m_tree->setObjectName(QStringLiteral("Rights"));
    m_tree->setHeaderLabel(tx(QStringLiteral("Rights")));
    m_tree->setUniformRowHeights(true);
    static const char *const groups[] = {"Edit", "Transactions", "Reports", "Procedures"};
    const bool french = session().french();
    m_filling = true;
    for (const ModuleEntry &module : catalogue::modules()) {
        auto *moduleItem = new QTreeWidgetItem(m_tree, {tx(QString::fromLatin1(module.english))});
        // With the automatic tristate, checking a parent checks all its children, and a parent's
        // own state is derived from them. Only option items carry a right.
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
                // The bit is kept in the item, so show() and block() can match items to rights
                // without asking the catalogue again.
                item->setData(0, Qt::UserRole, o.rightBit());
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(0, m_shown.has(o.rightBit()) ? Qt::Checked : Qt::Unchecked);
                m_options << item;
            }
        }
    }
    m_filling = false;
    // One click on a module or group changes many items and emits this signal for each, so edited
    // may be called several times in a row.
    QObject::connect(m_tree, &QTreeWidget::itemChanged, m_tree, [this] {
        if (!m_filling && edited)
            edited();
    });
    m_page->layout()->addWidget(m_tree);
}

void RightsTree::show(const RightsBlock &block)
{
    m_shown = block;
    if (!m_tree)
        return;
    // setCheckState() emits itemChanged just as a click does; the flag keeps this filling from
    // being reported as an edit.
    m_filling = true;
    for (QTreeWidgetItem *item : m_options)
        item->setCheckState(0, block.has(item->data(0, Qt::UserRole).toInt()) ? Qt::Checked
                                                                              : Qt::Unchecked);
    m_filling = false;
}

RightsBlock RightsTree::block(RightsBlock base) const
{
    // Gives the answer the unbuilt tree would give. Bits are cleared as well as set, so a right in
    // base that is not in m_shown is removed.
    if (!m_tree) {
        for (const OptionEntry &o : catalogue::options())
            base.set(o.rightBit(), m_shown.has(o.rightBit()));
        return base;
    }
    for (QTreeWidgetItem *item : m_options)
        base.set(item->data(0, Qt::UserRole).toInt(), item->checkState(0) == Qt::Checked);
    return base;
}

} // namespace toolkit
