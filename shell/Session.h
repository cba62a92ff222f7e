#pragma once

#include "sdk/tessellan_sdk.h"

#include <QString>

// The process-wide session record and the values kept beside it. The record is what
// every module library call receives a copy of; its strings belong to the desktop.
extern TLinkSection LinkSection;

extern QString VersionCaption;
extern QString PayrollFlag;
extern QString ShowTipsFlag;
extern QString FormPlacement;
extern bool SaveDesktopOnExit;

// Reads a string slot as text (null reads as empty).
QString linkText(const char *slot);
// Replaces a string slot with a counted copy of `text` (empty text stores null).
void setLinkText(const char *&slot, const QString &text);

// Back to the program-start state: every string empty, every integer 0.
void resetSession();
