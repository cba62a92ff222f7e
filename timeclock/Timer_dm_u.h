#pragma once

// The time-sheet store behind the time clock.
class TTimer_dm final
{
public:
    TTimer_dm();
};

extern TTimer_dm *Timer_dm;
