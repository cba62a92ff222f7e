#pragma once

#include "toolkit/Session.h"

#include <QString>

#include <functional>

namespace toolkit {

// The session of the call in progress (empty between calls).
const Session &session();

// A copy of `text` in memory of its own. A module's literals live in its library, which
// leaves the process when the call ends: whatever outlives the call (a setting Qt caches, a
// text handed to the desktop) must be a copy.
QString detached(const QString &text);

// A module text in the session's language; `context` is the window or list it belongs to.
QString tr(const char *context, const QString &english);

// Runs one option behind the barrier: the record becomes a Session, the module's texts
// follow its language, and nothing the option leaves crosses back into the desktop: an
// error is shown here, windows it left open are destroyed, its cursors are put back.
// `option` returns false to refuse the call (the desktop then says "Access denied...").
// A call without a logged-in user is refused unless `beforeLogin` (the first company is
// made before anyone logs in).
int32_t runOption(const TLinkSection &link, const std::function<bool(const Session &)> &option,
                  bool beforeLogin = false);

} // namespace toolkit
