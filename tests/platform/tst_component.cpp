// Published properties and the owner's component list, which the desktop stream walks.
#include "TestMain.h"
#include "platform/Component.h"

#include <QLabel>
#include <QTest>

namespace {

// The geometry set in the constructor is the same rectangle that controlProperties() receives
// below, and the caption matches too. These pairs must change together, because
// initialValuesMatchAFreshComponent() compares a new probe with the table.
class Probe final : public QLabel, public platform::Component
{
public:
    Probe() : QLabel(QStringLiteral("Design")) { setGeometry(8, 16, 73, 65); }
    QString className() const override { return QStringLiteral("TProbe"); }
    const platform::PropertyTable &publishedProperties() const override
    {
        // Built once, on the first call, and shared by the probes: the getters take the component
        // as an argument, as in p.get(probe).
        static const platform::PropertyTable table = [] {
            platform::PropertyTable t = platform::controlProperties(QRect(8, 16, 73, 65));
            t.add(platform::captionProperty(QStringLiteral("Design")));
            platform::addFontProperties(t, QStringLiteral("Arial"), -13);
            return t;
        }();
        return table;
    }
};

QStringList paths(const QList<QPair<QString, QVariant>> &changed)
{
    QStringList out;
    for (const auto &c : changed)
        out << c.first;
    return out;
}

} // namespace

class TestComponent : public QObject
{
    Q_OBJECT
private slots:
    void initialValuesMatchAFreshComponent()
    {
        QWidget parent; // components live on a window
        // The probe is on the heap because the parent widget takes ownership in setParent() and
        // deletes it at the end of the test.
        Probe &probe = *new Probe;
        probe.setParent(&parent);
        for (const platform::Property &p : probe.publishedProperties().all()) {
            if (p.path.startsWith(QLatin1String("Font.")) || p.path == QLatin1String("ParentFont"))
                continue; // the fresh probe keeps the application font
            QCOMPARE(p.get(probe), p.initial);
        }
    }

    void onlyChangedPropertiesAreStreamed()
    {
        QWidget parent;
        Probe &probe = *new Probe;
        probe.setParent(&parent);
        // Geometry has no stored default: always written. Caption "Design" differs from "".
        QCOMPARE(paths(platform::changedProperties(probe)).mid(0, 4),
                 (QStringList{"Left", "Top", "Width", "Height"}));
        // Tag is still at its stored default here, so it is left out; after 1 is written the same
        // query lists it.
        QVERIFY(!paths(platform::changedProperties(probe)).contains("Tag"));
        QVERIFY(platform::writeProperty(probe, "Tag", 1));
        // Paths are matched without regard to case, yet the change list reports the declared
        // spelling, Font.Name.
        QVERIFY(platform::writeProperty(probe, "font.name", QStringLiteral("Courier")));
        QVERIFY(!platform::writeProperty(probe, "NoSuchProperty", 1));
        const QStringList changed = paths(platform::changedProperties(probe));
        QVERIFY(changed.contains("Tag"));
        QVERIFY(changed.contains("Font.Name"));
        QVERIFY(changed.contains("Caption"));
        QCOMPARE(platform::readProperty(probe, "Tag").toInt(), 1);
        QCOMPARE(probe.tag(), 1);
        QVERIFY(!platform::readProperty(probe, "NoSuchProperty").isValid());
        platform::writeProperty(probe, "Font.Style", QStringList{"fsBold", "fsItalic"});
        QVERIFY(probe.font().bold() && probe.font().italic());
        QCOMPARE(platform::readProperty(probe, "Font.Style").toStringList(),
                 (QStringList{"fsBold", "fsItalic"}));
        // No exact height has been written yet, so just the sign can be checked; -13 is then
        // written and must come back unchanged.
        QVERIFY(platform::readProperty(probe, "Font.Height").toInt() < 0);
        platform::writeProperty(probe, "Font.Height", -13);
        QCOMPARE(platform::readProperty(probe, "Font.Height").toInt(), -13);
        platform::writeProperty(probe, "Visible", false);
        // isHidden() reports the explicit hide. The parent is never shown, so isVisible() would be
        // false with or without the write.
        QVERIFY(probe.isHidden());
        QVERIFY(paths(platform::changedProperties(probe)).contains("Visible"));
    }

    void ownerListFollowsCreationAndDestruction()
    {
        platform::ComponentOwner owner;
        auto *a = new Probe;
        auto *b = new Probe;
        auto *c = new Probe;
        a->setObjectName("ClientBtn");
        b->setObjectName("gl08S");
        c->setObjectName("TimerBtn");
        for (QObject *o :
             {static_cast<QObject *>(a), static_cast<QObject *>(b), static_cast<QObject *>(c)})
            owner.insertComponent(o);
        owner.insertComponent(a); // once only
        QCOMPARE(owner.componentCount(), 3);
        // The lookup ignores case: "GL08s" finds the component named "gl08S".
        QCOMPARE(owner.findComponent("GL08s"), b);
        // Deleting a component takes it off the list without a call to removeComponent(), and c
        // moves from index 2 to index 1.
        delete b;
        QCOMPARE(owner.componentCount(), 2);
        QCOMPARE(owner.components()[1], c);
        QCOMPARE(owner.findComponent("gl08S"), nullptr);
        // Removal takes a off the list but does not destroy it, so the test still has to delete
        // it.
        owner.removeComponent(a);
        delete a;
        QCOMPARE(owner.components(), QList<QObject *>{c});
        delete c;
        QCOMPARE(owner.componentCount(), 0);
    }

    void ownerGoingFirstIsSafe()
    {
        auto *probe = new Probe;
        {
            platform::ComponentOwner owner;
            // The owner ends with this block and leaves the probe alive: listing a component does
            // not pass ownership of its memory.
            owner.insertComponent(probe);
        }
        delete probe; // must not reach the destroyed owner
    }
};

TESS_TEST_MAIN(TestComponent)
#include "tst_component.moc"
