#pragma once

#include "platform/Error.h"

#include <QByteArray>
#include <QString>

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

// Sets the properties the stream holds and nothing else; paths the component does not
// publish are skipped. The component takes the stream's name unless that is empty. The
// whole stream is checked before anything is set, so a StreamError leaves the component
// as it was; a setter's own refusal (an unreadable glyph) raises after the properties
// before it were set.
void readComponentStream(const QByteArray &stream, QObject &component);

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
