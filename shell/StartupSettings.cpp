/*
 * Turns registry texts into the values the start-up uses and finds the folders of an installed
 * program. Missing or unusable values fall back to defaults, so callers get a complete result
 * without checking for errors. The exception is an installed folder that does not exist, which
 * comes back as empty text.
 */
#include "StartupSettings.h"

#include "platform/Localisation.h"
#include "platform/Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {
const QString tsdesk = QStringLiteral("tsdesk");
const QString settings = QStringLiteral("Settings");

QString besideProgram(const char *relative)
{
    // applicationDirPath needs an application object, so without one no folder is reported.
    if (!QCoreApplication::instance())
        return {};
    // cleanPath resolves the dots: a program in /usr/bin with the relative part ../share/tessellan
    // gives /usr/share/tessellan.
    const QString folder = QDir::cleanPath(QCoreApplication::applicationDirPath() + u'/' +
                                           QString::fromUtf8(relative));
    return QFileInfo(folder).isDir() ? folder : QString();
}
} // namespace

QString installedProgramFolder()
{
    return besideProgram(TESS_BIN_TO_PROGRAMDIR);
}

QString installedModuleFolder()
{
    return besideProgram(TESS_BIN_TO_MODULEDIR);
}

RegistrySettings readRegistrySettings(platform::Registry &registry,
                                      const platform::Localisation &localisation,
                                      const QString &installedFolder)
{
    registry.open();
    RegistrySettings s;
    s.customer = registry.read(tsdesk, QStringLiteral("customer"));
    bool ok = false;
    const int id = registry.read(tsdesk, QStringLiteral("language"), QStringLiteral("10"))
                       .trimmed()
                       .toInt(&ok);
    // An id must parse and also be one of the runtime's languages. A value of "abc" fails the
    // first test and 99 the second if no language has that id; both end as English.
    bool known = false;
    for (const platform::Language &language : localisation.languages())
        known = known || language.id == id;
    s.languageId = ok && known ? id : platform::Localisation::English;
    // The program folder of an installed program is read-only and shared by every user,
    // so it cannot lie on a user's drive e: beside the data.
    if (!installedFolder.isEmpty() && !registry.exists(tsdesk, QStringLiteral("pgmdrive")))
        s.programFolder = installedFolder;
    else
        s.programFolder = registry.read(tsdesk, QStringLiteral("pgmdrive"), QStringLiteral("e:")) +
                          QStringLiteral("\\tsdesk\\bin");
    // The installed folder plays no part here. With "datadrive" set to d: the result is
    // d:\tsdesk\data, and without the value it is e:\tsdesk\data.
    s.dataFolder = registry.read(tsdesk, QStringLiteral("datadrive"), QStringLiteral("e:")) +
                   QStringLiteral("\\tsdesk\\data");
    s.payroll = registry.read(tsdesk, QStringLiteral("payroll"), QStringLiteral("n"));
    s.showTips = registry.read(tsdesk, QStringLiteral("showtips"), QStringLiteral("y"));
    s.formPlacement =
        registry.read(tsdesk, QStringLiteral("Form"), QStringLiteral("520,20,36,750,N"));
    s.intl = registry.read(settings, QStringLiteral("intl"), QStringLiteral("N"));
    return s;
}

FormPlacementValue parseFormPlacement(const QString &value)
{
    const QStringList items = value.split(u',');
    FormPlacementValue p;
    if (items.size() < 5)
        return p;
    // Numbers are collected apart from p, so a bad item returns the untouched defaults and never a
    // half-filled placement.
    int numbers[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = items[i].trimmed().toInt(&ok);
        if (!ok)
            return p;
    }
    // Only height and width must be positive. Left and top may be zero or negative.
    if (numbers[0] <= 0 || numbers[3] <= 0)
        return p;
    // The stored order is height, left, top, width: "520,20,36,750,N" gives a window 750 wide and
    // 520 high at 20,36.
    p.height = numbers[0];
    p.left = numbers[1];
    p.top = numbers[2];
    p.width = numbers[3];
    p.useStoredPosition = items[4] == QLatin1String("Y");
    return p;
}

void applyDateCurrencySettings(platform::Registry &registry, platform::Localisation &localisation)
{
    registry.open();
    const QString dateFormat =
        registry.read(settings, QStringLiteral("DateFmt"), QStringLiteral("DD/MM/YYYY"));
    const QString symbol = registry.read(settings, QStringLiteral("CurrSmbl"), QStringLiteral("$"));
    const QString align = registry.read(settings, QStringLiteral("CurrAlign"), QStringLiteral("L"));
    const bool symbolFirst = flagIs(align, 'L');

    // A limit of 0 means the whole text. The program's own format is set that way, while each
    // language's format keeps at most 15 characters of the date format and 7 of the symbol.
    auto apply = [&](platform::FormatSettings &f, int dateLimit, int symbolLimit) {
        f.shortDateFormat = dateLimit ? dateFormat.left(dateLimit) : dateFormat;
        f.currencySymbol = symbolLimit ? symbol.left(symbolLimit) : symbol;
        if (symbolFirst) {
            f.currencyFormat = 0;
        } else {
            f.currencyFormat = 1;
            f.negCurrFormat = 4;
        }
    };
    apply(localisation.programFormat(), 0, 0);
    for (const platform::Language &language : localisation.languages())
        apply(localisation.language(language.id)->format, 15, 7);
}

QRect placementInside(const QRect &placement, const QRect &area)
{
    if (area.isEmpty())
        return placement;
    // Shrinking comes first, so that the upper bounds below cannot fall under the lower ones. In
    // an area of 1024 by 768 at 0,0, a window 750 wide at left 900 moves to 274, which is 1024
    // less 750.
    const int width = qMin(placement.width(), area.width());
    const int height = qMin(placement.height(), area.height());
    const int left = qBound(area.left(), placement.left(), area.left() + area.width() - width);
    const int top = qBound(area.top(), placement.top(), area.top() + area.height() - height);
    return QRect(left, top, width, height);
}
