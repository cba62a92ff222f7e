#pragma once

#include "LogoMain.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

// Asks for the rest of the desktop once a window other than the desktop (the login's dialog,
// or a message before it) is exposed. Queued: it is built in that window's event loop, after
// the window has painted.
class FirstExposure final : public QObject
{
public:
    explicit FirstExposure(TLogoAppForm *form) : QObject(form), m_form(form)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

private:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Expose)
            return false;
        auto *window = qobject_cast<QWindow *>(watched);
        if (window && window->isExposed() && window != m_form->windowHandle()) {
            QCoreApplication::instance()->removeEventFilter(this);
            QMetaObject::invokeMethod(m_form, &TLogoAppForm::completeDesktop, Qt::QueuedConnection);
        }
        return false;
    }

    TLogoAppForm *m_form;
};
