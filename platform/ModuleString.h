#pragma once

#include "sdk/CountedString.hpp"

#include <QString>

namespace platform {

// Texts cross the module boundary as UTF-8 counted strings; these convert them.

// The text of a counted string; null reads as the empty text.
QString fromModuleString(const char *s);

// A counted string holding `text` in UTF-8; the empty text gives null.
tess::CountedString toModuleString(const QString &text);

// Puts `text` into a string slot of a record such as TLinkSection, releasing the
// slot's old string. The slot owns a reference of its own afterwards.
void assignModuleString(const char *&slot, const QString &text);

// Releases the slot's string and leaves the slot null (empty).
void clearModuleString(const char *&slot);

} // namespace platform
