/*
 * Builds the layout of glfs.db: ten fields in stored order, of which statement, line and kind are
 * required, and a single index on statement then line, so the lines of one statement stay together
 * in line order.
 */
#include "StatementSchemas.h"

#include "Schemas.h"

namespace schemas {

using platform::FieldType;
using platform::IndexDef;
using platform::TableSchema;

TableSchema glfs()
{
    return {QStringLiteral("glfs.db"),
            {of("Glfs_statement", FieldType::Int32, true), of("Glfs_line", FieldType::Int32, true),
             text("Glfs_kind", 1, true), text("Glfs_caption", 60), text("Glfs_caption_fr", 60),
             of("Glfs_from", FieldType::Int32), of("Glfs_to", FieldType::Int32),
             of("Glfs_level", FieldType::Int32), of("Glfs_credit", FieldType::Logical),
             of("Glfs_detail", FieldType::Logical)},
            {IndexDef{
                {}, {QStringLiteral("Glfs_statement"), QStringLiteral("Glfs_line")}, true, true}}};
}

} // namespace schemas
