#include "TBTimer_dlg_u.h"

TTimer_dlg *Timer_dlg = nullptr;

TTimer_dlg::TTimer_dlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Timer_dlg"));
    setModal(true);
}
