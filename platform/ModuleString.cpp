/*
 * Converts between QString and the modules' counted UTF-8 strings, passing lengths explicitly, and
 * manages the reference a record's slot owns.
 */
#include "ModuleString.h"

namespace platform {

QString fromModuleString(const char *s)
{
    return QString::fromUtf8(tess_str_text(s), tess_str_length(s));
}

tess::CountedString toModuleString(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return tess::CountedString(
        std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

void assignModuleString(const char *&slot, const QString &text)
{
    // Built before the release, so an exception during conversion leaves the slot's old string in
    // place.
    tess::CountedString value = toModuleString(text);
    tess_str_release(slot);
    slot = value.take();
}

void clearModuleString(const char *&slot)
{
    tess_str_release(slot);
    slot = nullptr;
}

} // namespace platform
