#include "Timer_dm_u.h"

TTimer_dm *Timer_dm = nullptr;

TTimer_dm::TTimer_dm() = default;
