// Maintenance of tasks: number, description, type and rate, the fields the time clock reads;
// the month and year figures are shown only.
#include "toolkit/CompanyTables.h"
#include "toolkit/Entry.h"

#include "data/TimerSchemas.h"

namespace {

// Describes the task form as a layout, names the fields that may not be edited, and leaves the
// window itself to runMaintenance. The callback passed along attaches two handlers, both of which
// look up where a task number is used: one before an existing task is renumbered, the other before
// a task is deleted.
const char *const Context = "tb02";

QString tx(const QString &english)
{
    return toolkit::tr(Context, english);
}

bool run(const toolkit::Session &session)
{
    using toolkit::FieldLayout;
    toolkit::MaintenanceLayout layout;
    layout.context = Context;
    layout.objectName = QStringLiteral("tb02");
    layout.caption = QT_TRANSLATE_NOOP(Context, "Maintenance of tasks");
    layout.keyField = QStringLiteral("Tbtask_task");
    layout.nameField = QStringLiteral("Tbtask_desc");
    // The first four entries appear in the grid as well as on the form; those marked formOnly are
    // left out of the grid to keep it narrow.
    layout.fields = {
        {QStringLiteral("Tbtask_task"), QT_TRANSLATE_NOOP(Context, "Task #"), true},
        {QStringLiteral("Tbtask_desc"), QT_TRANSLATE_NOOP(Context, "Description"), true},
        {QStringLiteral("Tbtask_type"), QT_TRANSLATE_NOOP(Context, "Task type")},
        {QStringLiteral("Tbtask_rate"), QT_TRANSLATE_NOOP(Context, "Rate")},
        FieldLayout(QStringLiteral("Tbtask_rate_type"), QT_TRANSLATE_NOOP(Context, "Rate type"))
            .formOnly(),
        FieldLayout(QStringLiteral("Tbtask_hours_mtd"),
                    QT_TRANSLATE_NOOP(Context, "Hours this month"))
            .formOnly(),
        FieldLayout(QStringLiteral("Tbtask_amount_mtd"),
                    QT_TRANSLATE_NOOP(Context, "Amount this month"))
            .formOnly(),
        FieldLayout(QStringLiteral("Tbtask_hours_ytd"),
                    QT_TRANSLATE_NOOP(Context, "Hours this year"))
            .formOnly(),
        FieldLayout(QStringLiteral("Tbtask_amount_ytd"),
                    QT_TRANSLATE_NOOP(Context, "Amount this year"))
            .formOnly(),
        FieldLayout(QStringLiteral("Tbtask_last_entry"), QT_TRANSLATE_NOOP(Context, "Last entry"))
            .formOnly(),
    };
    // These names must match entries of the layout above. A further total added there has to be
    // added here too, or it is not passed on as read-only.
    const QStringList readOnly{
        QStringLiteral("Tbtask_hours_mtd"), QStringLiteral("Tbtask_amount_mtd"),
        QStringLiteral("Tbtask_hours_ytd"), QStringLiteral("Tbtask_amount_ytd"),
        QStringLiteral("Tbtask_last_entry")};
    toolkit::runMaintenance(
        session, schemas::tbtask(), layout, readOnly,
        [&](toolkit::MaintenanceWindow &window, platform::Table &) {
            // The handlers run after this callback has returned, so they capture the window and
            // the session, not locals of the callback.
            window.validate = [&window, &session](bool inserting) {
                // Changing task 12 to 15 looks up references to 12, the number other records would
                // still hold. A new task, or an unchanged number, skips the lookup.
                const QString old = window.currentKey().toString();
                if (!inserting && old != window.editorText(QStringLiteral("Tbtask_task")))
                    toolkit::refuseKeyChangeWhenReferenced(
                        tx(QStringLiteral("task %1")).arg(old),
                        toolkit::taskReferences(session, old.toInt()));
            };
            window.beforeDelete = [&session](platform::Table &t) {
                const int task = t.fieldByName(QStringLiteral("Tbtask_task")).asInteger();
                toolkit::refuseWhenReferenced(tx(QStringLiteral("Task %1")).arg(task),
                                              toolkit::taskReferences(session, task));
            };
        });
    return true;
}

} // namespace

int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
