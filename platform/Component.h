#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>

class QWidget;

namespace platform {

// How a published value is written to a component stream.
enum class ValueKind {
    Integer,
    Boolean,
    Text,
    Identifier,
    Set,
    Strings,
    Binary,
    Picture,
    Float,
    Collection
};

// An identifier value (an enumeration value such as "taCenter", a colour name such as
// "clNavy", or another component's name) where its kind is not known from a property
// table: inside collection items.
struct Identifier
{
    QString name;
    bool operator==(const Identifier &other) const { return name == other.name; }
};

// The value of a Collection property (a grid's Columns): per item, its properties in
// order, each a path ("Title.Caption") and a value. Inside an item the value's type tells
// how it is written: QString text, int integer, bool boolean, double float, QByteArray
// binary, QStringList set, Identifier identifier.
using PropertyValues = QList<QPair<QString, QVariant>>;
using CollectionValue = QList<PropertyValues>;

// One published property under the name users and stored desktops know ("Left", "Font.Name").
struct Property
{
    QString path;
    ValueKind kind = ValueKind::Integer;
    QVariant initial;       // what a freshly created component holds
    QVariant storedDefault; // written to a stream only when the value differs; invalid: always
    std::function<QVariant(const QObject &)> get;
    std::function<void(QObject &, const QVariant &)> set;

    bool differsFromDefault(const QVariant &value) const
    {
        return !storedDefault.isValid() || value != storedDefault;
    }
};

class PropertyTable final
{
public:
    PropertyTable &add(Property property);
    // Adds or replaces the row of the same path.
    PropertyTable &replace(Property property);
    const Property *find(const QString &path) const;
    const QList<Property> &all() const { return m_properties; }

    // Whether `property` is stored at all for `object` (fonts only when the component has
    // a font of its own). Properties without a condition are always stored.
    void setStoredWhen(const QString &path, std::function<bool(const QObject &)> condition);
    bool isStored(const Property &property, const QObject &object) const;

private:
    void indexConditions();
    QList<Property> m_properties;
    QList<QPair<QString, std::function<bool(const QObject &)>>> m_storedWhen;
    QList<int> m_conditionOf; // per property, its first condition in m_storedWhen or -1
};

// What every component of ours offers beside its QObject: a class name, a Tag and its
// published properties. The component's name is its QObject objectName.
class Component
{
public:
    virtual ~Component() = default;
    virtual QString className() const = 0;
    virtual const PropertyTable &publishedProperties() const = 0;

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // A dynamic property of `self` (this component's object), read through a copy kept
    // until the property is set again: QObject::property searches every declared property
    // of the class before the dynamic ones, and stored desktops read these often.
    QVariant dynamicProperty(const QObject &self, const char *name) const;

private:
    friend class DynamicPropertyWatch;
    int m_tag = 0;
    struct KeptProperty
    {
        const char *asked; // the name as the reader passed it, compared first
        QByteArray name;
        QVariant value;
    };
    mutable QList<KeptProperty> m_dynamic;
    mutable bool m_watched = false;
};

Component *asComponent(QObject *object);
const Component *asComponent(const QObject *object);

// To be called before code that may define component classes is unloaded: the types known
// to be components or not are forgotten.
void forgetComponentTypes();

// `object`'s dynamic property `name`, through the component's kept copy when it is one.
QVariant dynamicProperty(const QObject &object, const char *name);

// Reads or writes a published property; unknown paths read invalid / are refused (false).
QVariant readProperty(const QObject &object, const QString &path);
bool writeProperty(QObject &object, const QString &path, const QVariant &value);
// The properties whose current value differs from the stored default, in table order.
QList<QPair<QString, QVariant>> changedProperties(const QObject &object);

// The properties every visible control publishes: Left, Top, Width, Height, Visible,
// Enabled, Tag, Hint. `initial` gives the control's initial geometry.
PropertyTable controlProperties(const QRect &initial, bool visible = true);
// Caption as text, for controls whose caption is a QWidget property named "text".
Property captionProperty(const QString &initial = QString());
// Font.Name, Font.Height, Font.Color, Font.Style, Font.Charset and ParentFont.
void addFontProperties(PropertyTable &table, const QString &name, int height);

// The components a window or data module owns, in creation order. Ownership is about
// the list, not lifetime: a destroyed component leaves the list by itself.
class ComponentOwner
{
public:
    ComponentOwner() = default;
    ComponentOwner(const ComponentOwner &) = delete;
    ComponentOwner &operator=(const ComponentOwner &) = delete;
    virtual ~ComponentOwner();
    void insertComponent(QObject *component);
    void removeComponent(QObject *component);
    const QList<QObject *> &components() const { return m_components; }
    int componentCount() const { return m_components.size(); }
    QObject *findComponent(const QString &name) const;

private:
    QList<QObject *> m_components;
    QList<QMetaObject::Connection> m_watches;
};

} // namespace platform

Q_DECLARE_METATYPE(platform::Identifier)
Q_DECLARE_METATYPE(platform::CollectionValue)
