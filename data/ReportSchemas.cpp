/*
 * Builds the definition of the table that stores report definitions, using the field helpers of
 * data/Schemas.h.
 */
#include "ReportSchemas.h"

#include "data/Schemas.h"

namespace schemas {

using platform::FieldType;
using platform::IndexDef;
using platform::TableSchema;

TableSchema rptdef()
{
    // The key joins module and code, so two modules may use the same report code. Memo sizes
    // follow an explicit false because of() takes required before size.
    return {QStringLiteral("rptdef.db"),
            {text("Rptdef_module", 2, true), text("Rptdef_code", 10, true),
             text("Rptdef_title", 60), text("Rptdef_table", 20, true),
             of("Rptdef_columns", FieldType::Memo, false, 40),
             of("Rptdef_filters", FieldType::Memo, false, 40), text("Rptdef_sort", 40),
             of("Rptdef_descending", FieldType::Logical),
             of("Rptdef_totals", FieldType::Memo, false, 40)},
            {IndexDef{
                {}, {QStringLiteral("Rptdef_module"), QStringLiteral("Rptdef_code")}, true, true}}};
}

} // namespace schemas
