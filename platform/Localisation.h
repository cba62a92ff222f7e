#pragma once

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QTranslator;

namespace platform {

// The formats of one language, and of the program as a whole.
struct FormatSettings
{
    int currencyDecimals = 2;
    QString currencySymbol = QStringLiteral("$");
    // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
    int currencyFormat = 0;
    // 0 "($1)", 4 "(1$)" (the two the program uses)
    int negCurrFormat = 0;
    QChar decimalSeparator = u'.';
    QChar thousandSeparator = u',';
    QChar dateSeparator = u'/';
    QChar timeSeparator = u':';
    QString shortDateFormat = QStringLiteral("DD/MM/YYYY");
    QString longDateFormat = QStringLiteral("DDDD D MMMM YYYY");
    QString longTimeFormat = QStringLiteral("HH:NN:SS");
    QString shortTimeFormat = QStringLiteral("HH:NN");
    QString timeAMString = QStringLiteral("AM");
    QString timePMString = QStringLiteral("PM");
    QStringList shortDayNames; // Sunday first
    QStringList longDayNames;
    QStringList shortMonthNames; // January first
    QStringList longMonthNames;
};

struct Language
{
    int id = 0;
    QString name;     // as shown in the language box
    QString code;     // "EN", "FR"
    QString helpFile; // in the program folder
    FormatSettings format;
};

// The localisation runtime: the language list, the current language, the program's
// formats and the translated texts. One instance per process.
class Localisation final : public QObject
{
    Q_OBJECT
public:
    static constexpr int English = 10;
    static constexpr int French = 21062;

    static Localisation &instance();

    const QList<Language> &languages() const { return m_languages; }
    Language *language(int id);
    const Language &current() const;
    int currentId() const { return m_currentId; }
    QString currentCode() const { return current().code; }
    bool isFrench() const { return m_currentId != English; }

    // Makes `id` current: the program's formats become that language's and every window
    // listening to languageChanged re-translates. An unknown id is refused (false).
    bool setCurrent(int id);

    // The program's own formats (the start-up settings step writes these and the languages').
    FormatSettings &programFormat() { return m_program; }
    const FormatSettings &programFormat() const { return m_program; }

    // The text of `english` in the current language. `context` tells apart texts whose
    // English is the same but whose French is not (one per window or list). The French
    // comes from the Qt Linguist catalogues (.qm) each library carries as :/i18n/*.qm;
    // a text they lack stays English.
    QString translate(const char *context, const QString &english) const;
    QString translate(const char *context, const QString &english, int languageId) const;
    bool hasTranslation(const char *context, const QString &english) const;
    // Adds the French of a compiled catalogue (.qm); false when it cannot be read.
    bool loadTranslations(const QString &qmFile);

    // Formatting with the program's current formats.
    QString formatCurrency(double amount) const;
    QString formatDate(const QDate &date) const;
    // Reads a decimal number written with the current decimal separator (thousand
    // separators are not accepted); false when the text is not a number.
    bool parseDecimal(const QString &text, double *value) const;

    // Restores the languages' built-in formats (tests start from a known state).
    void reset();

signals:
    void languageChanged(int id);

private:
    Localisation();
    ~Localisation() override;
    void installQtTranslations();
    QList<Language> m_languages;
    int m_currentId = English;
    FormatSettings m_program;
    // Our catalogues, asked directly (not installed in the application) so that a text can
    // be had in a language other than the current one.
    std::vector<std::unique_ptr<QTranslator>> m_french;
    std::unique_ptr<QTranslator> m_qtTranslator;
};

// Shorthand for Localisation::instance().translate().
inline QString tr2(const char *context, const QString &english)
{
    return Localisation::instance().translate(context, english);
}

} // namespace platform
