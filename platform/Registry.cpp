/*
 * Keeps text settings in an INI file, working on the file itself and not on a copy in memory.
 * exists(), read() and write() each parse the file anew, so a change made by another process is
 * seen at the next call. write() changes or adds one line, keeps the other lines in their order
 * and replaces the file as a whole. Section and setting names are compared without regard to case.
 */
#include "Registry.h"

#include "Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

namespace platform {

namespace {

// A plain line-based INI reader: QSettings would turn "600,10,10,800,Y" into a list
// and strip quotes, so we keep every value exactly as written.
struct Line
{
    // The line without its end. write() puts this text back, so comments and spacing outlast a
    // change to another setting.
    QString text;
    QString section; // section the line belongs to
    QString name;    // empty for headers, comments and blank lines
    QString value;
};

QList<Line> parse(const QString &file)
{
    QList<Line> lines;
    QFile f(file);
    // A file that cannot be opened reads as one without settings, and read() then gives its
    // default.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return lines;
    QString section;
    const QStringList raw = QString::fromUtf8(f.readAll()).split(u'\n');
    for (int i = 0; i < raw.size(); ++i) {
        QString text = raw[i];
        if (text.endsWith(u'\r'))
            text.chop(1);
        // Text that ends in a line break splits into one extra empty piece. Dropping it keeps
        // write() from adding a blank line each time.
        if (i == raw.size() - 1 && text.isEmpty())
            break;
        Line line{text, section, {}, {}};
        const QString trimmed = text.trimmed();
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            section = trimmed.mid(1, trimmed.size() - 2).trimmed();
            line.section = section;
        } else if (!trimmed.startsWith(u';') && !trimmed.startsWith(u'#')) {
            const int eq = text.indexOf(u'=');
            // The first equals sign divides the line: a=b=c is the setting a with the value b=c. A
            // line that starts with the sign has no name.
            if (eq > 0) {
                line.name = text.left(eq).trimmed();
                line.value = text.mid(eq + 1).trimmed();
            }
        }
        lines.append(line);
    }
    return lines;
}

bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions others =
    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// Settings are nobody else's business: a folder made for them is the owner's alone.
void makeFolderOf(const QString &file)
{
    const QString folder = QFileInfo(file).absolutePath();
    // A folder that is already there keeps the access it has.
    if (QFileInfo::exists(folder))
        return;
    QDir().mkpath(folder);
    QFile::setPermissions(folder, ownerOnly | QFileDevice::ExeOwner);
}

} // namespace

QString Registry::defaultFile()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative path in the variable is ignored, as the XDG base directory rules ask.
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/brevant/registry.ini");
}

Registry::Registry(QString file) : m_file(std::move(file)) {}

void Registry::open()
{
    if (QFileInfo::exists(m_file))
        return;
    makeFolderOf(m_file);
    QFile f(m_file);
    if (!f.open(QIODevice::WriteOnly))
        throw Error(
            QStringLiteral("Cannot create the settings file %1: %2").arg(m_file, f.errorString()));
    f.setPermissions(ownerOnly);
}

bool Registry::exists(const QString &section, const QString &name) const
{
    for (const Line &line : parse(m_file))
        if (!line.name.isEmpty() && same(line.section, section) && same(line.name, name))
            return true;
    return false;
}

QString Registry::read(const QString &section, const QString &name,
                       const QString &defaultValue) const
{
    // Where a setting occurs twice the first one counts, which is also the one write() changes.
    const QList<Line> lines = parse(m_file);
    for (const Line &line : lines)
        if (!line.name.isEmpty() && same(line.section, section) && same(line.name, name))
            return line.value;
    return defaultValue;
}

void Registry::write(const QString &section, const QString &name, const QString &value)
{
    // An entry is one line: the rest of a broken value would be read back as lines of its own,
    // perhaps as another setting or a section.
    if (value.contains(u'\n') || value.contains(u'\r'))
        throw Error(QStringLiteral("A setting cannot hold a line break (%1)").arg(name));
    QList<Line> lines = parse(m_file);
    const QString entry = name + u'=' + value;
    bool done = false;
    int lastOfSection = -1;
    bool sectionSeen = false;
    for (int i = 0; i < lines.size() && !done; ++i) {
        if (!same(lines[i].section, section))
            continue;
        sectionSeen = true;
        // The loop runs on until the setting is found, so a new entry goes to the last part of a
        // section that occurs more than once.
        lastOfSection = i;
        if (!lines[i].name.isEmpty() && same(lines[i].name, name)) {
            lines[i].text = entry;
            done = true;
        }
    }
    if (!done) {
        if (sectionSeen) {
            // Insert after the last non-blank line of the section.
            int at = lastOfSection;
            while (at > 0 && lines[at].text.trimmed().isEmpty())
                --at;
            lines.insert(at + 1, Line{entry, section, name, value});
        } else {
            // A blank line parts the new section from the text before it, unless the file is empty
            // or already ends in one.
            if (!lines.isEmpty() && !lines.last().text.trimmed().isEmpty())
                lines.append(Line{QString(), {}, {}, {}});
            lines.append(Line{u'[' + section + u']', section, {}, {}});
            lines.append(Line{entry, section, name, value});
        }
    }

    makeFolderOf(m_file);
    // A new file is the owner's alone; an existing one keeps its owner and group access
    // (an installation shared by a group) but never gives any to the world.
    const QFileInfo before(m_file);
    // A file with mode 0664, for example, is written back with 0660.
    const QFileDevice::Permissions access =
        before.exists() ? before.permissions() & ~others : ownerOnly;
    // QSaveFile writes a temporary file and puts it in place at commit(), so a failure before that
    // leaves the old settings as they were.
    QSaveFile out(m_file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
        throw Error(
            QStringLiteral("Cannot write the settings file %1: %2").arg(m_file, out.errorString()));
    out.setPermissions(access);
    QByteArray data;
    for (const Line &line : lines)
        data += line.text.toUtf8() + '\n';
    out.write(data);
    // commit() also fails when an earlier write() did, so that one result covers both.
    if (!out.commit())
        throw Error(
            QStringLiteral("Cannot write the settings file %1: %2").arg(m_file, out.errorString()));
}

} // namespace platform
