#pragma once

#include <QString>

namespace platform {

// The per-user key "software\brevant": one INI file, one group per section.
// Values are text and read back exactly as stored; commas and quotes carry no meaning.
class Registry final
{
public:
    // The file of the current user: $XDG_CONFIG_HOME/brevant/registry.ini.
    static QString defaultFile();

    explicit Registry(QString file = defaultFile());

    // Creates the key (the file and its folder) when it is missing.
    void open();

    bool exists(const QString &section, const QString &name) const;
    // A missing value reads as defaultValue; a present but empty one as "".
    QString read(const QString &section, const QString &name,
                 const QString &defaultValue = QString()) const;
    // Writes at once; throws platform::Error when the file cannot be written.
    void write(const QString &section, const QString &name, const QString &value);

    const QString &file() const { return m_file; }

private:
    QString m_file;
};

} // namespace platform
