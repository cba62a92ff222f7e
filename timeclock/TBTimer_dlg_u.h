#pragma once

#include <QDialog>

// The time clock dialog.
class TTimer_dlg final : public QDialog
{
    Q_OBJECT
public:
    explicit TTimer_dlg(QWidget *parent = nullptr);
};

extern TTimer_dlg *Timer_dlg;
