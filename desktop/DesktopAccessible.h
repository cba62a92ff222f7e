#pragma once

namespace desktop {

// Lets assistive technology see the desktop's own controls for what they are: icons as
// buttons named by their caption, the list grids as tables. Idempotent.
void installAccessibleFactory();

} // namespace desktop
