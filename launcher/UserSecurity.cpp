/*
 * Keeps a copy of the rights block from the current row's bytes field and shows or enables menu
 * options by its bits. The link listens to the data source and calls LoadRights when the row or
 * layout changes, which refills the copy. HasRight and MarkMenu read that copy, not the field. In
 * the other direction, UpdateData reaches StoreRights only when FModified is set and a field is
 * present.
 */
#include "UserSecurity.h"

#include "engine/Table.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

void TManagerDataLink::setDataSource(platform::DataSource *source)
{
    if (source == FDataSource)
        return;
    // The old source's callbacks hold this link's address, so they are removed before the pointer
    // is replaced.
    if (FDataSource && FListener >= 0)
        FDataSource->removeListener(FListener);
    FListener = -1;
    FDataSource = source;
    if (FDataSource) {
        platform::DataSource::Listener listener;
        listener.activeChanged = [this] { ActiveChanged(); };
        listener.layoutChanged = [this] { LayoutChanged(); };
        listener.recordChanged = [this](platform::Field *field) { RecordChanged(field); };
        listener.updateData = [this] { UpdateData(); };
        FListener = FDataSource->addListener(std::move(listener));
    }
    ActiveChanged();
}

bool TManagerDataLink::Active() const
{
    return FDataSource && FDataSource->dataSet() && FDataSource->dataSet()->active();
}

void TManagerDataLink::SetField(platform::Field *field)
{
    if (field == FField)
        return;
    FField = field;
    RecordChanged(nullptr);
}

void TManagerDataLink::ActiveChanged()
{
    if (Active() && FField)
        RecordChanged(nullptr);
    if (FOnActiveChange)
        FOnActiveChange();
}

void TManagerDataLink::LayoutChanged()
{
    RecordChanged(nullptr);
}

void TManagerDataLink::RecordChanged(platform::Field *)
{
    FOwner->LoadRights();
    // A freshly loaded block holds no edits, so the next UpdateData has nothing to write back.
    FModified = false;
}

void TManagerDataLink::UpdateData()
{
    if (FModified && FField && FOnUpdateData)
        FOnUpdateData();
    FModified = false;
}

TUserSecurityManager::TUserSecurityManager(QObject *owner) : QObject(owner), FDataLink(this)
{
    setObjectName(QStringLiteral("UserSecurityManager1"));
    FDataLink.FOnUpdateData = [this] { StoreRights(); };
}

TUserSecurityManager::~TUserSecurityManager()
{
    // The members are still alive here; detaching now keeps the source from calling into a
    // destroyed link.
    FDataLink.setDataSource(nullptr);
}

void TUserSecurityManager::setDataSource(platform::DataSource *source)
{
    FDataLink.setDataSource(source);
}

void TUserSecurityManager::setBytesField(platform::Field *field)
{
    // A field that is too small also drops the one set before; a size of exactly 200 is accepted.
    if (field && field->def().size < MinimumBlockSize) {
        FDataLink.SetField(nullptr);
        if (designing && designMessage)
            designMessage(QStringLiteral("Field size must be at least ") +
                          QString::number(MinimumBlockSize) + QStringLiteral(" bytes"));
        return;
    }
    FDataLink.SetField(field);
}

void TUserSecurityManager::Loaded()
{
    LoadRights();
}

// Call this while the source still exists: detaching calls removeListener on it.
void TUserSecurityManager::Notification(const void *removed)
{
    if (removed && removed == FDataLink.DataSource())
        FDataLink.setDataSource(nullptr);
    if (removed && removed == FDataLink.Field())
        FDataLink.SetField(nullptr);
}

// An inactive source or an empty value gives a block of zeros, in which no right is set.
void TUserSecurityManager::LoadRights()
{
    platform::Field *field = FDataLink.Field();
    if (!field)
        return;
    const QVariant value = FDataLink.Active() ? field->value() : QVariant();
    if (value.typeId() == QMetaType::QByteArray && !value.toByteArray().isEmpty())
        FRights = value.toByteArray();
    else
        FRights = QByteArray(MinimumBlockSize, '\0');
    // A block shorter than the field is read as zeros beyond its end.
    if (FRights.size() < MinimumBlockSize)
        FRights.append(QByteArray(MinimumBlockSize - FRights.size(), '\0'));
    // Filling or extending the block can move its bytes, so the pointer is taken again after the
    // last change.
    FRightsData = FRights.constData();
    if (OnDataChanged)
        OnDataChanged(this);
}

void TUserSecurityManager::StoreRights()
{
    if (platform::Field *field = FDataLink.Field())
        field->setValue(FRights);
}

bool TUserSecurityManager::HasRight(int module, int group, int position) const
{
    // A group has 15 bits and a module 7 groups. Module 1, group 2, position 3 gives 105 + 30 + 3
    // = 138: byte 17, bit 2. The test for k < 0 is needed because -1 / 8 is 0.
    const int k = module * 105 + group * 15 + position;
    if (!FRightsData || k < 0 || k / 8 >= FRights.size())
        return false;
    return (quint8(FRightsData[k / 8]) >> (k % 8)) & 1;
}

void TUserSecurityManager::MarkMenu(QWidget *Menu, int FirstItem, int FirstGroup, int LastItem,
                                    bool UseEnabled)
{
    if (!Menu)
        return;
    const int tag = Menu->property("Tag").toInt();
    const QList<QAction *> items = Menu->actions();
    for (int i = FirstItem; i <= LastItem; ++i) {
        if (i < 0 || i >= items.size())
            continue;
        const QMenu *sub = items[i]->menu();
        if (!sub)
            continue;
        // Groups follow the item's index, so an item without a submenu still uses one up. Within a
        // submenu separators are actions too and take a position.
        const int group = FirstGroup + (i - FirstItem);
        int position = 0;
        for (QAction *s : sub->actions()) {
            const bool right = HasRight(tag, group, position++);
            if (UseEnabled)
                s->setEnabled(right);
            else
                s->setVisible(right);
        }
    }
}
