#include "DesktopAccessible.h"

#include "BrevantDBGrid.h"
#include "TransBtn.h"

#include "platform/Localisation.h"

#include <QAccessibleWidget>
#include <QGroupBox>

namespace desktop {

namespace {

const char *const context = "Accessible";

QString plainCaption(const QString &caption)
{
    // "&&" is a shown ampersand; a single "&" marks the accelerator.
    QString out;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (i + 1 < caption.size() && caption[i + 1] == u'&')
                out += caption[++i];
            continue;
        }
        out += caption[i];
    }
    return out;
}

class AccessibleIcon final : public QAccessibleWidget
{
public:
    explicit AccessibleIcon(TTransparentButton *icon) : QAccessibleWidget(icon, QAccessible::Button)
    {
    }
    TTransparentButton *icon() const { return static_cast<TTransparentButton *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return icon()->accessibleName().isEmpty() ? plainCaption(icon()->Caption())
                                                      : icon()->accessibleName();
        case QAccessible::Description:
            return platform::tr2(context, QStringLiteral("Desktop icon: Enter opens it, "
                                                         "Shift+F10 shows its menu"));
        default:
            return QAccessibleWidget::text(t);
        }
    }
    QStringList actionNames() const override { return {pressAction(), showMenuAction()}; }
    void doAction(const QString &action) override
    {
        if (action == pressAction() && icon()->OnDblClick)
            icon()->OnDblClick(icon());
        else if (action == showMenuAction())
            icon()->openPopupMenu();
    }
};

class AccessibleGrid final : public QAccessibleWidget
{
public:
    explicit AccessibleGrid(TBrevantDBGrid *grid) : QAccessibleWidget(grid, QAccessible::Table) {}
    QString text(QAccessible::Text t) const override
    {
        // The record the arrows are on, which is what a user moving through a list hears.
        if (t == QAccessible::Value)
            return static_cast<const TBrevantDBGrid *>(widget())->currentRowText();
        // Named after its panel, whose caption a restored desktop may have changed.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            if (const auto *panel = qobject_cast<const QGroupBox *>(widget()->parentWidget()))
                return panel->title();
        if (t == QAccessible::Description && widget()->accessibleDescription().isEmpty())
            return platform::tr2(context,
                                 QStringLiteral("Insert runs the list's maintenance option; "
                                                "Escape returns to the desktop"));
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    if (className == QLatin1String("TTransparentButton"))
        if (auto *icon = qobject_cast<TTransparentButton *>(object))
            return new AccessibleIcon(icon);
    if (className == QLatin1String("TBrevantDBGrid"))
        if (auto *grid = qobject_cast<TBrevantDBGrid *>(object))
            return new AccessibleGrid(grid);
    return nullptr;
}

} // namespace

void installAccessibleFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace desktop
