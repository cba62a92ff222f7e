// Feeds arbitrary bytes to the component-stream reader, the path every saved desktop row
// takes at login. Each input is read into an icon, the wallpaper and a probe publishing
// the kinds those two lack. Beyond the sanitizers it checks what the reader promises: a
// refused stream changes nothing, and an accepted one writes a stream that reads back
// to itself.

#include "desktop/ComponentStream.h"
#include "desktop/TransBtn.h"
#include "desktop/Wall.h"
#include "platform/Component.h"

#include <QApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_stream: %s\n", what);
    std::abort();
}

class TProbe final : public QObject, public platform::Component
{
public:
    QString className() const override { return QStringLiteral("TProbe"); }
    const platform::PropertyTable &publishedProperties() const override
    {
        using platform::ValueKind;
        static const platform::PropertyTable table = [] {
            platform::PropertyTable t;
            t.add(stored("Left", ValueKind::Integer, 0, {}));
            t.add(stored("Caption", ValueKind::Text, QString(), QString()));
            t.add(stored("Align", ValueKind::Identifier, QString(), QString()));
            t.add(stored("Active", ValueKind::Boolean, false, false));
            t.add(stored("Ratio", ValueKind::Float, 0.0, 0.0));
            t.add(stored("Style", ValueKind::Set, QStringList(), QStringList()));
            t.add(stored("Lines.Strings", ValueKind::Strings, QStringList(), QStringList()));
            t.add(stored("Columns", ValueKind::Collection,
                         QVariant::fromValue(platform::CollectionValue()),
                         QVariant::fromValue(platform::CollectionValue())));
            t.add(stored("Picture", ValueKind::Picture, QByteArray(), QByteArray()));
            t.add(stored("Bitmap", ValueKind::Binary, QByteArray(), QByteArray()));
            return t;
        }();
        return table;
    }

private:
    static platform::Property stored(const char *path, platform::ValueKind kind,
                                     const QVariant &initial, const QVariant &storedDefault)
    {
        const QByteArray name(path);
        return {QLatin1String(path),
                kind,
                initial,
                storedDefault,
                [name, initial](const QObject &o) {
                    const QVariant v = o.property(name.constData());
                    return v.isValid() ? v : initial;
                },
                [name](QObject &o, const QVariant &v) { o.setProperty(name.constData(), v); }};
    }
};

QApplication *application = nullptr;

void readInto(QObject &component, const QByteArray &bytes)
{
    const QByteArray before = desktop::writeComponentStream(component);
    try {
        desktop::readComponentStream(bytes, component);
    } catch (const desktop::StreamError &) {
        if (desktop::writeComponentStream(component) != before)
            fail("a refused stream changed the component");
        return;
    } catch (const platform::Error &) {
        return; // a setter refused its value (a glyph that is no bitmap)
    }
    QByteArray again;
    try {
        again = desktop::writeComponentStream(component);
    } catch (const platform::Error &) {
        return; // a value the format cannot hold, such as an over-long identifier
    }
    // One more round before comparing: a component that takes its parent's font writes the
    // resolved font, and reading that font back makes the font its own (ParentFont false).
    desktop::readComponentStream(again, component);
    const QByteArray settled = desktop::writeComponentStream(component);
    desktop::readComponentStream(settled, component);
    const QByteArray last = desktop::writeComponentStream(component);
    if (last != settled) {
        std::fprintf(stderr, "%s\n%s\n", settled.toPercentEncoding().constData(),
                     last.toPercentEncoding().constData());
        fail("a written stream does not read back the same");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    application = new QApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        desktop::componentNameInStream(bytes);
    } catch (const desktop::StreamError &) {
    }
    // Whatever text a stream holds is written so that it reads back unchanged.
    const QString text = desktop::decodeStreamText(bytes);
    if (desktop::decodeStreamText(desktop::encodeStreamText(text)) != text)
        fail("a text does not read back as it was written");
    TTransparentButton button;
    TWallpaper wall;
    TProbe probe;
    readInto(button, bytes);
    readInto(wall, bytes);
    readInto(probe, bytes);
    return 0;
}
