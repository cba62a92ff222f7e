#pragma once

#include <QByteArray>
#include <QObject>

#include <functional>

class QWidget;

namespace platform {
class DataSource;
class Field;
} // namespace platform

class TUserSecurityManager;

// Follows the data source's current row for the manager: reloads the rights block when
// the row, the layout or the link's activity changes.
class TManagerDataLink final
{
public:
    explicit TManagerDataLink(TUserSecurityManager *owner) : FOwner(owner) {}

    platform::DataSource *DataSource() const { return FDataSource; }
    void setDataSource(platform::DataSource *source);
    platform::Field *Field() const { return FField; }
    void SetField(platform::Field *field);
    bool Active() const;

    // Notifications of the data source.
    void ActiveChanged();
    void LayoutChanged();
    void RecordChanged(platform::Field *field);
    void UpdateData();

    bool FModified = false;
    std::function<void()> FOnUpdateData;
    std::function<void()> FOnActiveChange;

private:
    TUserSecurityManager *FOwner;
    platform::Field *FField = nullptr;
    platform::DataSource *FDataSource = nullptr;
    int FListener = -1;
};

// Applies a user's rights block (one bit per option) to the options of a menu.
class TUserSecurityManager final : public QObject
{
    Q_OBJECT
public:
    static constexpr int MinimumBlockSize = 200;

    explicit TUserSecurityManager(QObject *owner = nullptr);
    ~TUserSecurityManager() override;

    platform::DataSource *DataSource() const { return FDataLink.DataSource(); }
    void setDataSource(platform::DataSource *source);
    platform::Field *BytesField() const { return FDataLink.Field(); }
    void setBytesField(platform::Field *field);

    // Enables (or shows) each sub-item of top-level items FirstItem..LastItem by its bit.
    void MarkMenu(QWidget *Menu, int FirstItem, int FirstGroup, int LastItem, bool UseEnabled);
    bool HasRight(int module, int group, int position) const;

    virtual void LoadRights();
    virtual void StoreRights();
    void Loaded();
    // A component that is going away: forget it if it is the data source or the field.
    void Notification(const void *removed);

    const QByteArray &rights() const { return FRights; }
    std::function<void(TUserSecurityManager *)> OnDataChanged;
    // Set while a designer edits the component: refusals are then explained.
    bool designing = false;
    std::function<void(const QString &)> designMessage;

private:
    TManagerDataLink FDataLink;
    QByteArray FRights;
    const char *FRightsData = nullptr;
};
