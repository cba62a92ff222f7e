/*
 * Looks up a value in the version lines stored in a section of an ELF file. elfSection() goes from
 * the file header to the section table, then to the section names, and returns the bytes of the
 * matching section; readVersionValue() splits these at null bytes and searches them for the key. A
 * step that fails ends in an empty result.
 */
#include "VersionResource.h"

#include <QFile>

#include <cstring>
#include <elf.h>

namespace platform {

namespace {

// Reads the bytes of the named section of a 64-bit ELF file; empty when absent.
QByteArray elfSection(QFile &file, const char *wanted)
{
    Elf64_Ehdr header;
    if (file.read(reinterpret_cast<char *>(&header), sizeof header) != sizeof header)
        return {};
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
        return {};
    // Checked before the table is allocated: the index of the name section must lie inside the
    // table, and 4096 entries are the most accepted.
    if (header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shnum == 0 ||
        header.e_shstrndx >= header.e_shnum || header.e_shnum > 4096)
        return {};
    QList<Elf64_Shdr> sections(header.e_shnum);
    if (!file.seek(qint64(header.e_shoff)))
        return {};
    const qint64 tableSize = qint64(sizeof(Elf64_Shdr)) * header.e_shnum;
    if (file.read(reinterpret_cast<char *>(sections.data()), tableSize) != tableSize)
        return {};
    const qint64 fileSize = file.size();
    auto readRange = [&](const Elf64_Shdr &s) -> QByteArray {
        // The offset is tested first so that the subtraction cannot wrap below zero. A section
        // over 1 MiB gives an empty result.
        if (s.sh_type == SHT_NOBITS || s.sh_offset > quint64(fileSize) ||
            s.sh_size > quint64(fileSize) - s.sh_offset || s.sh_size > (1u << 20))
            return {};
        if (!file.seek(qint64(s.sh_offset)))
            return {};
        return file.read(qint64(s.sh_size));
    };
    const QByteArray names = readRange(sections[header.e_shstrndx]);
    for (const Elf64_Shdr &s : sections) {
        if (s.sh_name >= quint64(names.size()))
            continue;
        if (std::strcmp(names.constData() + s.sh_name, wanted) == 0)
            return readRange(s);
    }
    return {};
}

} // namespace

QString readVersionValue(const QString &fileName, const QString &table, const QString &name)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = elfSection(file, TESS_VERSION_SECTION);
    // The key ends with the equals sign, so a longer name with the same start does not match.
    const QString key = QStringLiteral("\\StringFileInfo\\") + table + u'\\' + name + u'=';
    for (const QByteArray &line : data.split('\0')) {
        const QString text = QString::fromUtf8(line);
        if (text.startsWith(key, Qt::CaseInsensitive))
            return text.mid(key.size());
    }
    return {};
}

} // namespace platform
