/*
 * Holds the program's language state and turns English texts, amounts, dates and typed decimals
 * into the current language's form. The constructor fills the language table and then loads the
 * French catalogues from the resources; translation asks those catalogues in load order and falls
 * back to the English. Formatting reads m_program, a copy of the current language's formats which
 * setCurrent() and reset() overwrite, so edits to a table entry do not show until such a copy is
 * made. setCurrent() updates the id, the formats and Qt's own translator before it emits
 * languageChanged, so listeners already see the new state.
 */
#include "Localisation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform {

namespace {

FormatSettings englishFormat()
{
    FormatSettings f;
    f.shortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    f.longDayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    f.shortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    f.longMonthNames = {"January", "February", "March",     "April",   "May",      "June",
                        "July",    "August",   "September", "October", "November", "December"};
    return f;
}

// Sets nothing but the names: currency, separators and date patterns keep the FormatSettings
// defaults, the same as in English.
FormatSettings frenchFormat()
{
    FormatSettings f;
    f.shortDayNames = {"dim.", "lun.", "mar.", "mer.", "jeu.", "ven.", "sam."};
    f.longDayNames = {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"};
    // The December literal is split because a hex escape takes every hex digit that follows it:
    // unsplit, the "c" would become part of \xa9.
    f.shortMonthNames = {QString::fromUtf8("janv."),
                         QString::fromUtf8("f\xc3\xa9vr."),
                         "mars",
                         "avr.",
                         "mai",
                         "juin",
                         "juil.",
                         QString::fromUtf8("ao\xc3\xbbt"),
                         "sept.",
                         "oct.",
                         "nov.",
                         QString::fromUtf8("d\xc3\xa9"
                                           "c.")};
    f.longMonthNames = {"janvier",
                        QString::fromUtf8("f\xc3\xa9vrier"),
                        "mars",
                        "avril",
                        "mai",
                        "juin",
                        "juillet",
                        QString::fromUtf8("ao\xc3\xbbt"),
                        "septembre",
                        "octobre",
                        "novembre",
                        QString::fromUtf8("d\xc3\xa9"
                                          "cembre")};
    return f;
}

} // namespace

Localisation &Localisation::instance()
{
    static Localisation localisation;
    return localisation;
}

Localisation::Localisation()
{
    // Runs first so that the table is ready; reset() leaves m_french alone, so a later reset keeps
    // the catalogues loaded here.
    reset();
    // Every library of the program ships its French as a resource :/i18n/<library>_fr.qm.
    const QDir dir(QStringLiteral(":/i18n"));
    // The result is ignored: a catalogue that cannot be read is skipped and its texts stay
    // English.
    for (const QString &file : dir.entryList({QStringLiteral("*_fr.qm")}, QDir::Files))
        loadTranslations(dir.filePath(file));
}

// Defined here, where QTranslator is a complete type; the header merely declares it, and the
// unique_ptr members need the full type to delete it.
Localisation::~Localisation() = default;

// Replaces the whole table, so pointers from language() and references from current() taken
// earlier must not be used afterwards. No languageChanged is emitted.
void Localisation::reset()
{
    m_languages = {
        Language{English, QStringLiteral("Canadian English"), QStringLiteral("EN"),
                 QStringLiteral("help.hlp"), englishFormat()},
        Language{French,
                 QString::fromUtf8("Canadien Fran\xc3\xa7"
                                   "ais"),
                 QStringLiteral("FR"), QStringLiteral("helpfr.hlp"), frenchFormat()},
    };
    // Must precede installQtTranslations(), which reads the current id to choose between removing
    // and installing.
    m_currentId = English;
    m_program = m_languages.first().format;
    installQtTranslations();
}

// The entry can be edited through the pointer. Changing the format of the language already current
// does not reach m_program, since setCurrent() returns early for that id.
Language *Localisation::language(int id)
{
    for (Language &language : m_languages)
        if (language.id == id)
            return &language;
    return nullptr;
}

const Language &Localisation::current() const
{
    for (const Language &language : m_languages)
        if (language.id == m_currentId)
            return language;
    return m_languages.first();
}

bool Localisation::setCurrent(int id)
{
    // The local variable hides the method of the same name, hence this->.
    const Language *language = this->language(id);
    if (!language)
        return false;
    // Making the current language current again changes nothing, so what start-up
    // set on top of the translations stays.
    if (id == m_currentId)
        return true;
    m_currentId = id;
    // Overwrites whatever was written through programFormat() for the previous language.
    m_program = language->format;
    installQtTranslations();
    emit languageChanged(id);
    return true;
}

void Localisation::installQtTranslations()
{
    // Qt's own texts (standard buttons, the file dialog) come from Qt's catalogue.
    if (!QCoreApplication::instance())
        return;
    if (m_qtTranslator) {
        QCoreApplication::removeTranslator(m_qtTranslator.get());
        m_qtTranslator.reset();
    }
    if (!isFrench())
        return;
    // installTranslator() takes no ownership, so the member keeps the translator alive while it is
    // installed. If loading or installing fails, the local pointer deletes it, m_qtTranslator
    // stays null and Qt's texts remain untranslated.
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(QStringLiteral("qtbase_fr"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator.get()))
        m_qtTranslator = std::move(translator);
}

QString Localisation::translate(const char *context, const QString &english) const
{
    return translate(context, english, m_currentId);
}

// The id is not looked up in the table: anything other than English is answered from the French
// catalogues.
QString Localisation::translate(const char *context, const QString &english, int languageId) const
{
    if (languageId == English)
        return english;
    const QByteArray source = english.toUtf8();
    // An empty answer means the catalogue lacks the text, so the next one is asked; the first
    // catalogue with a translation wins.
    for (const auto &catalogue : m_french) {
        const QString french = catalogue->translate(context, source.constData());
        if (!french.isEmpty())
            return french;
    }
    return english;
}

// Independent of the current language. A French text identical to the English counts as a
// translation, which comparing translate() with its input could not tell.
bool Localisation::hasTranslation(const char *context, const QString &english) const
{
    const QByteArray source = english.toUtf8();
    for (const auto &catalogue : m_french)
        if (!catalogue->translate(context, source.constData()).isEmpty())
            return true;
    return false;
}

bool Localisation::loadTranslations(const QString &qmFile)
{
    // A resource's catalogue is read in place; the library holding it stays loaded.
    auto catalogue = std::make_unique<QTranslator>();
    if (!catalogue->load(qmFile))
        return false;
    // Appended last, so for a text that several catalogues hold, the ones loaded earlier keep
    // precedence.
    m_french.push_back(std::move(catalogue));
    return true;
}

// Formats the absolute value and lets the pattern add the sign. With the default formats
// -1234567.5 becomes "1234567.50", then "1,234,567.50", then "($1,234,567.50)".
QString Localisation::formatCurrency(double amount) const
{
    const FormatSettings &f = m_program;
    QString number = QString::number(qAbs(amount), 'f', f.currencyDecimals);
    const int dot = number.indexOf(u'.');
    QString whole = dot < 0 ? number : number.left(dot);
    const QString fraction = dot < 0 ? QString() : number.mid(dot + 1);
    // Works from the right so that an insertion does not shift the positions still to come:
    // "1234567" takes separators at 4 and then 1. Stopping at 0 keeps "123" from becoming ",123".
    for (int i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, f.thousandSeparator);
    number = fraction.isEmpty() ? whole : whole + f.decimalSeparator + fraction;
    const QString &s = f.currencySymbol;
    // A negative amount that rounds to zero is shown without a sign: -0.004 gives "0.00", whose
    // three zeros and one separator make up all four characters, so the result is "$0.00".
    if (amount >= 0 ||
        number.count(u'0') + number.count(f.decimalSeparator) + number.count(f.thousandSeparator) ==
            number.size()) {
        switch (f.currencyFormat) {
        case 1:
            return number + s;
        case 2:
            return s + u' ' + number;
        case 3:
            return number + u' ' + s;
        default:
            return s + number;
        }
    }
    switch (f.negCurrFormat) {
    case 1:
        return u'-' + s + number;
    case 5:
        return u'-' + number + s;
    case 4:
        return u'(' + number + s + u')';
    default:
        return u'(' + s + number + u')';
    }
}

QString Localisation::formatDate(const QDate &date) const
{
    // DD, D, MM, M, YYYY, YY; the separator "/" stands for the date separator.
    const QString &fmt = m_program.shortDateFormat;
    QString out;
    // Takes one run of equal letters per pass, ignoring case, and the run's length picks the
    // width: 5 March 2024 is "05/03/2024" under "DD/MM/YYYY" and "5/3/24" under "D/M/YY". Longer
    // runs of D or M still give two digits, not names. A null date has zero for all its parts and
    // gives "00/00/0000".
    for (int i = 0; i < fmt.size();) {
        const QChar c = fmt[i].toUpper();
        int run = 1;
        while (i + run < fmt.size() && fmt[i + run].toUpper() == c)
            ++run;
        if (c == u'D')
            out += run >= 2 ? QString::asprintf("%02d", date.day()) : QString::number(date.day());
        else if (c == u'M')
            out +=
                run >= 2 ? QString::asprintf("%02d", date.month()) : QString::number(date.month());
        else if (c == u'Y')
            out += run >= 3 ? QString::asprintf("%04d", date.year())
                            : QString::asprintf("%02d", date.year() % 100);
        else if (c == u'/')
            out += QString(run, m_program.dateSeparator);
        else
            out += fmt.mid(i, run);
        i += run;
    }
    return out;
}

bool Localisation::parseDecimal(const QString &text, double *value) const
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    const QChar sep = m_program.decimalSeparator;
    if (sep != u'.') {
        if (t.contains(u'.'))
            return false;
        t.replace(sep, u'.');
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    // On failure *value keeps its old content; a null pointer just tests the text.
    if (ok && value)
        *value = v;
    return ok;
}

} // namespace platform
