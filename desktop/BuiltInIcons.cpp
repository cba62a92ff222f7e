/*
 * Builds the starting set of desktop icons from a constant table and supplies their captions and
 * tooltips in the current language. Icons are tied to their table rows by object name alone, so
 * creation, retranslation and hints work together only while the names agree. Each new icon is
 * connected to the language-change signal, which leads back into the caption code here. The
 * language itself is held by the shared Localisation instance.
 */
#include "BuiltInIcons.h"

#include "TransBtn.h"

#include "data/BuiltInGlyphs.h"
#include "platform/Localisation.h"

namespace desktop {

namespace {

const char *const context = "BuiltInIcons";

struct Design
{
    const char *name;
    const char *caption; // English; French in desktop.fr.tsv
    int left, top;
    bool visible;
};

// In creation order.
const Design designs[] = {
    {"ClientBtn", QT_TRANSLATE_NOOP(context, "Client List"), 8, 8, true},
    {"TimerBtn", QT_TRANSLATE_NOOP(context, "Time clock"), 96, 8, true},
    {"SupplierBtn", QT_TRANSLATE_NOOP(context, "Supplier List"), 8, 92, true},
    {"AccountsBtn", QT_TRANSLATE_NOOP(context, "Account List"), 8, 176, true},
    // Window creation shows it only when the payroll module is enabled.
    {"EmployeeBtn", QT_TRANSLATE_NOOP(context, "Employee List"), 8, 260, false},
    {"ToDoListBtn", QT_TRANSLATE_NOOP(context, "Things to do"), 8, 344, true},
};

// Names here must match those in designs; an icon without an entry gets the general hint.
const struct
{
    const char *name;
    const char *hint;
} hints[] = {
    {"ClientBtn", QT_TRANSLATE_NOOP(context, "Opens or closes the list of clients")},
    {"TimerBtn", QT_TRANSLATE_NOOP(context, "Opens the time clock")},
    {"SupplierBtn", QT_TRANSLATE_NOOP(context, "Opens or closes the list of suppliers")},
    {"AccountsBtn", QT_TRANSLATE_NOOP(context, "Opens or closes the list of accounts")},
    {"EmployeeBtn", QT_TRANSLATE_NOOP(context, "Opens or closes the list of employees")},
    {"ToDoListBtn", QT_TRANSLATE_NOOP(context, "Opens or closes the things-to-do note")},
};

const Design *designOf(const QString &name)
{
    for (const Design &d : designs)
        if (name == QLatin1String(d.name))
            return &d;
    return nullptr;
}

} // namespace

// An untouched caption is recognised by its text: it must equal the design caption in English or
// French. With "Client List" showing and French now current, the English matches and the French is
// set; "My clients" matches neither and stays. A null icon or an unknown name changes nothing.
void retranslateBuiltInIcon(TTransparentButton *icon)
{
    const Design *d = icon ? designOf(icon->objectName()) : nullptr;
    if (!d)
        return;
    auto &l10n = platform::Localisation::instance();
    const QString english = QLatin1String(d->caption);
    const QString caption = icon->Caption();
    if (caption == english ||
        caption == l10n.translate(context, english, platform::Localisation::French))
        icon->setCaption(l10n.translate(context, english));
}

QString iconHint(const QString &iconName)
{
    // Starts as the answer for shortcuts; a matching name below replaces it.
    QString what = platform::tr2(context, QStringLiteral("Runs this option"));
    for (const auto &h : hints)
        if (iconName == QLatin1String(h.name))
            what = platform::tr2(context, QLatin1String(h.hint));
    return what + u'\n' +
           platform::tr2(context,
                         QStringLiteral("Double-click or Enter; a right-click shows its menu"));
}

QList<TTransparentButton *> createBuiltInIcons(QWidget *wallpaper)
{
    QList<TTransparentButton *> icons;
    for (const Design &d : designs) {
        // The wallpaper owns the icon as its Qt parent; the returned list only points to it.
        auto *icon = new TTransparentButton(wallpaper);
        const QString name = QLatin1String(d.name);
        // Retranslation looks the design up by this name, so without it the caption would stay in
        // its first language.
        icon->setObjectName(name);
        icon->setGeometry(d.left, d.top, 73, 65);
        icon->setCaption(platform::tr2(context, QLatin1String(d.caption)));
        icon->setTextAlign(TTextAlign::ttaBottom);
        icon->setWordWrap(true);
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(13);
        icon->setFont(font);
        icon->setProperty("fontColor", QStringLiteral("clWhite"));
        icon->setBorderWidth(0);
        icon->setFrameStyle(TFrameStyle::fsRegular);
        icon->setShowPressed(false);
        icon->setMovable(true);
        icon->setTag(1);
        icon->setGlyph(builtinglyphs::builtInGlyph(name));
        icon->setVisible(d.visible);
        // Passing the icon as context object ends the connection when the icon is destroyed, so
        // the lambda can't run with a dangling pointer.
        QObject::connect(&platform::Localisation::instance(),
                         &platform::Localisation::languageChanged, icon,
                         [icon] { retranslateBuiltInIcon(icon); });
        icons.append(icon);
    }
    return icons;
}

} // namespace desktop
