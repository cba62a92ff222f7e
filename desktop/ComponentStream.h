#pragma once

#include "platform/Error.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

class QObject;

namespace desktop {

// A component stream that cannot be read: not a stream, truncated, damaged, of another
// class, or holding a value of the wrong type for its property.
class StreamError final : public platform::Error
{
public:
    using Error::Error;
};

// The binary stream of one component, as saved desktops store it: signature, class name,
// component name, then every published property whose value differs from its stored
// default, in table order; a value at its stored default that a new component does not
// start with is written too. Raises platform::Error for a value the format cannot hold (an
// integer beyond 32 bits, a name or identifier over 255 bytes).
QByteArray writeComponentStream(const QObject &component);

// What the streams of some components are made of: per component its name, then for every
// published property whether it is stored and, if so, its value. Equal inputs give equal
// streams, and comparing them is several times cheaper than writing the streams.
class StreamInputs final
{
public:
    void append(const QObject &component);
    // Whether `component` has the inputs recorded at the read position, which moves past
    // them; after the first difference the position is lost and the answer stays false.
    bool matchNext(const QObject &component);
    void rewind() { m_read = m_readStored = 0; }
    bool atEnd() const { return m_read == m_values.size() && m_readStored == m_stored.size(); }

private:
    QList<QVariant> m_values; // names and the values of the properties stored
    QByteArray m_stored;      // per property, whether it is stored ('1') or not ('0')
    qsizetype m_read = 0;
    qsizetype m_readStored = 0;
};

// Sets the properties the stream holds and nothing else; paths the component does not
// publish are skipped. The component takes the stream's name unless that is empty. The
// whole stream is checked before anything is set, so a StreamError leaves the component
// as it was; a setter's own refusal (an unreadable glyph) raises after the properties
// before it were set.
void readComponentStream(const QByteArray &stream, QObject &component);

// Texts in a stream are cp1252 whenever every character has a cp1252 byte (all of English
// and French), UTF-8 otherwise, so that nothing is lost.
QByteArray encodeStreamText(const QString &text);
// UTF-8 when the bytes are valid UTF-8 holding a byte above 127, cp1252 otherwise.
QString decodeStreamText(const QByteArray &bytes);

struct StreamHeader
{
    QString className;
    QString componentName;
};

// The class and component names at the head of a stream; raises StreamError when the
// head is not readable. Nothing after it is checked.
StreamHeader readStreamHeader(const QByteArray &stream);
QString componentNameInStream(const QByteArray &stream);

} // namespace desktop
