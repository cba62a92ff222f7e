#pragma once

#include <functional>

class QAccessibleEvent;
class TBrevantDBGrid;

namespace desktop {

// Lets assistive technology see the desktop's own controls for what they are: icons as
// buttons named by their caption, the list grids as tables. Idempotent.
void installAccessibleFactory();

// Tells assistive technology that the current record of `grid` changed: the rows shown may
// have moved, the current row is the selected one, and its first cell has the focus when
// the grid has.
void announceCurrentRow(TBrevantDBGrid *grid);

// Where those events go: to assistive technology while one listens, or, once set, to `sink`
// always (a test hears what a screen reader would). Empty restores the first.
void setAccessibleEventSink(std::function<void(QAccessibleEvent *)> sink);

} // namespace desktop
