#pragma once

#include <QString>

// The program file's version resource: an ELF section ".tess_version" holding lines
// "\StringFileInfo\<table>\<name>=<value>", written by the build into the executable.
#define TESS_VERSION_SECTION ".tess_version"

namespace platform {

// The value `name` of string table `table` ("040904E4") in `file`'s version resource;
// empty when the file has no resource or no such value.
QString readVersionValue(const QString &file, const QString &table, const QString &name);

} // namespace platform
