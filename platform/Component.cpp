/*
 * Reads and writes the properties of live Qt objects by path, through tables whose rows hold a
 * getter and a setter. An access goes from the object to its Component part through asComponent,
 * then to a row of publishedProperties(), then to that row's function, which acts on the widget.
 * changedProperties walks the same table and keeps the rows whose storing condition holds and
 * whose value differs from the default. Two caches serve these reads: a per-thread list of known
 * types, and each component's copies of dynamic properties, dropped by an event filter.
 * ComponentOwner separately keeps a list that destroyed objects leave.
 */
#include "Component.h"

#include <QColor>
#include <QDynamicPropertyChangeEvent>
#include <QFont>
#include <QFontInfo>
#include <QRect>
#include <QVarLengthArray>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <typeinfo>

namespace platform {

PropertyTable &PropertyTable::add(Property property)
{
    m_properties.append(std::move(property));
    // The index holds positions, so it is rebuilt after each change to the rows or the conditions;
    // a stale one would make isStored ask the wrong condition.
    indexConditions();
    return *this;
}

// Overwrites the row in place, so its position, and with it the order in which changedProperties
// lists it, stays the same. The path must match in case here, unlike in find().
PropertyTable &PropertyTable::replace(Property property)
{
    for (Property &p : m_properties) {
        if (p.path == property.path) {
            p = std::move(property);
            indexConditions();
            return *this;
        }
    }
    return add(std::move(property));
}

// The condition is matched by path, so it may be set before its row is added. When a path gets
// several conditions, the first one set decides.
void PropertyTable::setStoredWhen(const QString &path,
                                  std::function<bool(const QObject &)> condition)
{
    m_storedWhen.append({path, std::move(condition)});
    indexConditions();
}

void PropertyTable::indexConditions()
{
    m_conditionOf.resize(m_properties.size());
    for (qsizetype i = 0; i < m_properties.size(); ++i) {
        // -1 means no condition, and the inner loop stops as soon as it is replaced. With
        // conditions for A, B and A, a row named A gets 0 and a row named C keeps -1.
        m_conditionOf[i] = -1;
        for (qsizetype c = 0; c < m_storedWhen.size() && m_conditionOf[i] < 0; ++c)
            if (m_storedWhen[c].first == m_properties[i].path)
                m_conditionOf[i] = int(c);
    }
}

// Rows reached through all() or find() take the short way by index; a copied Property lies outside
// the array and is compared path by path.
bool PropertyTable::isStored(const Property &property, const QObject &object) const
{
    // A row of this table is looked up by its place, any other by its path.
    const qsizetype row = &property - m_properties.constData();
    if (row >= 0 && row < m_properties.size()) {
        const int c = m_conditionOf[row];
        return c < 0 || m_storedWhen[c].second(object);
    }
    for (const auto &[path, condition] : m_storedWhen)
        if (path == property.path)
            return condition(object);
    return true;
}

// The result points into the table's own list, so it must not be kept across a later add() or
// replace().
const Property *PropertyTable::find(const QString &path) const
{
    for (const Property &p : m_properties)
        if (p.path.compare(path, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

// Forgets a component's kept copy of a dynamic property as it is set.
class DynamicPropertyWatch final : public QObject
{
public:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::DynamicPropertyChange) {
            if (const Component *c = asComponent(object)) {
                const QByteArray name =
                    static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName();
                // Compares the text of the name, not its address, so the copy goes whichever
                // pointer it was first asked with. The next read then fetches the new value.
                c->m_dynamic.removeIf([&](const auto &kept) { return kept.name == name; });
            }
        }
        // The event is only observed; returning true would keep it from the object itself.
        return false;
    }
};

// Looks first for the same pointer, which is cheap when a call site passes the same literal each
// time, then for equal text from another address. Because a pointer match is taken without
// comparing text, `name` must point to text that stays unchanged for as long as the copy is kept,
// as a string literal does.
QVariant Component::dynamicProperty(const QObject &self, const char *name) const
{
    for (const KeptProperty &kept : m_dynamic)
        if (kept.asked == name)
            return kept.value;
    for (const KeptProperty &kept : m_dynamic)
        if (kept.name == name)
            return kept.value;
    // The filter goes in before the first copy is made, so no later change can be missed, and only
    // once per component. One watch object serves all components, since it holds no state.
    if (!m_watched) {
        static DynamicPropertyWatch watch;
        const_cast<QObject &>(self).installEventFilter(&watch);
        m_watched = true;
    }
    const QVariant value = self.property(name);
    // An invalid value is kept too, so asking for a property that was never set is also answered
    // from the copy; setting it later sends the event that drops the entry.
    m_dynamic.append({name, QByteArray(name), value});
    return value;
}

QVariant dynamicProperty(const QObject &object, const char *name)
{
    const Component *c = asComponent(&object);
    return c ? c->dynamicProperty(object, name) : object.property(name);
}

namespace {
// Each thread has its own type list, which another thread cannot clear. Raising this number tells
// each thread to clear its own at its next lookup.
std::atomic<unsigned> componentTypesEpoch{0};
}

void forgetComponentTypes()
{
    ++componentTypesEpoch;
}

const Component *asComponent(const QObject *object)
{
    if (!object)
        return nullptr;
    // A cast across the two bases compares type names one by one, and property reads ask
    // for it at every value; the Component's place in an object is fixed by its type.
    struct Seen
    {
        const std::type_info *type;
        std::ptrdiff_t offset; // notComponent when the type is no component
    };
    // A real offset may be zero or of either sign, so the mark for "no component" is a value no
    // object layout reaches.
    constexpr std::ptrdiff_t notComponent = PTRDIFF_MIN;
    thread_local QVarLengthArray<Seen, 32> seen;
    thread_local unsigned seenEpoch = 0;
    if (const unsigned epoch = componentTypesEpoch.load(std::memory_order_relaxed);
        epoch != seenEpoch) {
        seen.clear();
        seenEpoch = epoch;
    }
    // typeid of the dereferenced object gives its dynamic type, so a derived class gets its own
    // entry with its own offset.
    const std::type_info *type = &typeid(*object);
    const auto *base = reinterpret_cast<const char *>(object);
    for (const Seen &s : seen)
        if (s.type == type)
            return s.offset == notComponent ? nullptr
                                            : reinterpret_cast<const Component *>(base + s.offset);
    const Component *c = dynamic_cast<const Component *>(object);
    // The list is searched linearly, so it stops growing at 64 types; types met after that are
    // still answered correctly, by the cast each time.
    if (seen.size() < 64)
        seen.append({type, c ? reinterpret_cast<const char *>(c) - base : notComponent});
    return c;
}

Component *asComponent(QObject *object)
{
    return const_cast<Component *>(asComponent(static_cast<const QObject *>(object)));
}

QVariant readProperty(const QObject &object, const QString &path)
{
    const Component *c = asComponent(&object);
    const Property *p = c ? c->publishedProperties().find(path) : nullptr;
    return p && p->get ? p->get(object) : QVariant();
}

bool writeProperty(QObject &object, const QString &path, const QVariant &value)
{
    const Component *c = asComponent(&object);
    const Property *p = c ? c->publishedProperties().find(path) : nullptr;
    if (!p || !p->set)
        return false;
    // True means that a setter was called, not that the value was taken unchanged: a font height,
    // for instance, is clamped.
    p->set(object, value);
    return true;
}

QList<QPair<QString, QVariant>> changedProperties(const QObject &object)
{
    QList<QPair<QString, QVariant>> out;
    const Component *c = asComponent(&object);
    if (!c)
        return out;
    for (const Property &p : c->publishedProperties().all()) {
        // The condition is asked before the getter, so the value of a row that is not stored is
        // never computed.
        if (!p.get || !c->publishedProperties().isStored(p, object))
            continue;
        const QVariant value = p.get(object);
        if (p.differsFromDefault(value))
            out.append({p.path, value});
    }
    return out;
}

namespace {

// The cast is unchecked, so tables built from these rows belong only on objects that are widgets.
QWidget &widget(QObject &o)
{
    return static_cast<QWidget &>(o);
}
const QWidget &widget(const QObject &o)
{
    return static_cast<const QWidget &>(o);
}

} // namespace

PropertyTable controlProperties(const QRect &initial, bool visible)
{
    PropertyTable t;
    // The empty default is an invalid QVariant, which differsFromDefault counts as always
    // different. Left, Top, Width and Height are therefore listed even when they equal the initial
    // geometry.
    t.add({"Left",
           ValueKind::Integer,
           initial.x(),
           {},
           [](const QObject &o) { return widget(o).x(); },
           [](QObject &o, const QVariant &v) { widget(o).move(v.toInt(), widget(o).y()); }});
    t.add({"Top",
           ValueKind::Integer,
           initial.y(),
           {},
           [](const QObject &o) { return widget(o).y(); },
           [](QObject &o, const QVariant &v) { widget(o).move(widget(o).x(), v.toInt()); }});
    t.add({"Width",
           ValueKind::Integer,
           initial.width(),
           {},
           [](const QObject &o) { return widget(o).width(); },
           [](QObject &o, const QVariant &v) { widget(o).resize(v.toInt(), widget(o).height()); }});
    t.add({"Height",
           ValueKind::Integer,
           initial.height(),
           {},
           [](const QObject &o) { return widget(o).height(); },
           [](QObject &o, const QVariant &v) { widget(o).resize(widget(o).width(), v.toInt()); }});
    t.add({"Enabled", ValueKind::Boolean, true, true,
           [](const QObject &o) { return widget(o).isEnabled(); },
           [](QObject &o, const QVariant &v) { widget(o).setEnabled(v.toBool()); }});
    // Visible is the design flag, not whether the window happens to be on screen.
    t.add({"Visible", ValueKind::Boolean, visible, true,
           [](const QObject &o) { return !widget(o).isHidden(); },
           [](QObject &o, const QVariant &v) { widget(o).setVisible(v.toBool()); }});
    // The result of asComponent is used without a null test, so the object must be a Component as
    // well as a widget.
    t.add({"Tag", ValueKind::Integer, 0, 0, [](const QObject &o) { return asComponent(&o)->tag(); },
           [](QObject &o, const QVariant &v) { asComponent(&o)->setTag(v.toInt()); }});
    t.add({"Hint", ValueKind::Text, QString(), QString(),
           [](const QObject &o) { return widget(o).toolTip(); },
           [](QObject &o, const QVariant &v) { widget(o).setToolTip(v.toString()); }});
    return t;
}

Property captionProperty(const QString &initial)
{
    return {"Caption",
            ValueKind::Text,
            initial,
            QString(),
            [](const QObject &o) { return o.property("text"); },
            [](QObject &o, const QVariant &v) { o.setProperty("text", v.toString()); }};
}

void addFontProperties(PropertyTable &t, const QString &name, int height)
{
    // Remembers where the font rows begin, so that the loop at the end leaves earlier rows alone.
    const int first = int(t.all().size());
    // Heights are in the negative-pixel form stored desktops carry (-11 is 8 points).
    t.add({"Font.Charset", ValueKind::Identifier, QStringLiteral("DEFAULT_CHARSET"),
           QStringLiteral("DEFAULT_CHARSET"),
           [](const QObject &o) {
               // Charset and colour are kept as properties of the object, not in its QFont; one
               // that was never set reads invalid and is reported as the default name.
               const QVariant v = dynamicProperty(o, "fontCharset");
               return v.isValid() ? v : QVariant(QStringLiteral("DEFAULT_CHARSET"));
           },
           [](QObject &o, const QVariant &v) { o.setProperty("fontCharset", v.toString()); }});
    t.add({"Font.Color", ValueKind::Identifier, QStringLiteral("clWindowText"),
           QStringLiteral("clWindowText"),
           [](const QObject &o) {
               const QVariant v = dynamicProperty(o, "fontColor");
               return v.isValid() ? v : QVariant(QStringLiteral("clWindowText"));
           },
           [](QObject &o, const QVariant &v) { o.setProperty("fontColor", v.toString()); }});
    t.add({"Font.Height", ValueKind::Integer, height, -11,
           [](const QObject &o) {
               // A font sized in points has no pixel size of its own: ask what it resolves to.
               const QFont f = widget(o).font();
               return -(f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize());
           },
           [](QObject &o, const QVariant &v) {
               // Either sign is accepted as a pixel size: -11 and 11 both set 11 pixels and read
               // back as -11. Zero becomes 1 and -5000 becomes 4096. The lower limit is applied
               // before the sign is turned, because negating the smallest int would overflow.
               QFont f = widget(o).font();
               // Heights come from stored desktops: keep them in a sane range.
               f.setPixelSize(qBound(1, v.toInt() < 0 ? -qMax(v.toInt(), -4096) : v.toInt(), 4096));
               widget(o).setFont(f);
           }});
    t.add({"Font.Name", ValueKind::Text, name, QStringLiteral("MS Sans Serif"),
           [](const QObject &o) { return widget(o).font().family(); },
           [](QObject &o, const QVariant &v) {
               QFont f = widget(o).font();
               f.setFamily(v.toString());
               widget(o).setFont(f);
           }});
    t.add({"Font.Style", ValueKind::Set, QStringList(), QStringList(),
           [](const QObject &o) {
               const QFont f = widget(o).font();
               QStringList s;
               if (f.bold())
                   s << QStringLiteral("fsBold");
               if (f.italic())
                   s << QStringLiteral("fsItalic");
               if (f.underline())
                   s << QStringLiteral("fsUnderline");
               if (f.strikeOut())
                   s << QStringLiteral("fsStrikeOut");
               return QVariant(s);
           },
           [](QObject &o, const QVariant &v) {
               // The list replaces the whole style: a flag it does not name is switched off, so an
               // empty list gives a plain font.
               const QStringList s = v.toStringList();
               QFont f = widget(o).font();
               f.setBold(s.contains(QStringLiteral("fsBold")));
               f.setItalic(s.contains(QStringLiteral("fsItalic")));
               f.setUnderline(s.contains(QStringLiteral("fsUnderline")));
               f.setStrikeOut(s.contains(QStringLiteral("fsStrikeOut")));
               widget(o).setFont(f);
           }});
    t.add({"ParentFont", ValueKind::Boolean, true, true,
           [](const QObject &o) { return !widget(o).testAttribute(Qt::WA_SetFont); },
           [](QObject &o, const QVariant &v) {
               // Setting an empty QFont clears WA_SetFont, and the widget inherits again. False
               // changes nothing by itself; the attribute is set once one of the font setters
               // above gives the widget a font.
               if (v.toBool())
                   widget(o).setFont(QFont());
           }});
    // A component that follows its parent's font stores no font of its own.
    for (int i = first; i < t.all().size(); ++i)
        if (t.all()[i].path.startsWith(QLatin1String("Font.")))
            t.setStoredWhen(t.all()[i].path, [](const QObject &o) {
                // The same attribute that ParentFont reads. ParentFont lacks the "Font." prefix,
                // so it has no condition and is listed whenever it is false.
                return widget(o).testAttribute(Qt::WA_SetFont);
            });
}

void ComponentOwner::insertComponent(QObject *component)
{
    if (!component || m_components.contains(component))
        return;
    m_components.append(component);
    // The pointer arrives while the object is being destroyed, so it is only compared, never used.
    // The connection has no receiver object to end it, which is why its handle is kept for the
    // destructor.
    m_watches.append(QObject::connect(component, &QObject::destroyed,
                                      [this](QObject *gone) { m_components.removeAll(gone); }));
}

ComponentOwner::~ComponentOwner()
{
    // The lambdas hold `this`; a component that outlives its owner would otherwise call into a
    // destroyed list.
    for (const QMetaObject::Connection &c : m_watches)
        QObject::disconnect(c);
}

void ComponentOwner::removeComponent(QObject *component)
{
    // The connection stays; when the component is destroyed later, its removal simply finds
    // nothing.
    m_components.removeAll(component);
}

// Returns the first match in insertion order when names repeat. An empty name matches the first
// component without a name.
QObject *ComponentOwner::findComponent(const QString &name) const
{
    for (QObject *c : m_components)
        if (c->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

} // namespace platform
