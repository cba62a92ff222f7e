#pragma once

#include <QString>
#include <stdexcept>

namespace platform {

// Every error the user may see carries its final text; the handler boundary shows it.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// Raised by the table engine: the text names the table file and, where one is involved, the field.
class EngineError : public Error
{
public:
    using Error::Error;
};

// The data folder, or a table or lock file in it, cannot be written or created: the
// installation's permissions are at fault, never another user's lock or session.
class AccessError : public EngineError
{
public:
    using EngineError::EngineError;
};

// Another program keeps a table file busy (or a server's lock) for longer than the engine
// waits: nothing is wrong with the file, and the same step may succeed a moment later.
class BusyError : public EngineError
{
public:
    using EngineError::EngineError;
};

// A record another user holds for longer than the engine waits for it.
class RecordLockedError : public BusyError
{
public:
    using BusyError::BusyError;
};

// A text that does not read as the number a field or a caller expects.
class ConversionError : public Error
{
public:
    using Error::Error;
};

// Raised by a before-post handler to abandon a post without a message.
class Abort : public std::exception
{
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

} // namespace platform
