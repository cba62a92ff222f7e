/*
 * Builds the definitions of the two bank reconciliation tables, which ledgerSchemas() appends to
 * its own. A tick in glrck points to a posted line by entry and line, and to its reconciliation in
 * glrec by account and number.
 */
#include "ReconciliationSchemas.h"

#include "Schemas.h"

namespace schemas {

using platform::FieldType;
using platform::IndexDef;
using platform::TableSchema;

// Numbers count within an account: accounts 1000 and 1010 can each have a reconciliation 1.
TableSchema glrec()
{
    return {
        QStringLiteral("glrec.db"),
        {of("Glrec_account", FieldType::Int32, true), of("Glrec_number", FieldType::Int32, true),
         of("Glrec_statement_date", FieldType::Date, true),
         of("Glrec_statement_balance", FieldType::Money, true),
         of("Glrec_lines", FieldType::Int32, true), text("Glrec_user", 30, true),
         text("Glrec_saved_at", 24, true), text("Glrec_workstation", 64, true)},
        {IndexDef{
            {}, {QStringLiteral("Glrec_account"), QStringLiteral("Glrec_number")}, true, true}}};
}

// The key is that of gllin and leaves out Glrck_number, so a posted line can be ticked by one
// reconciliation at most.
TableSchema glrck()
{
    return {
        QStringLiteral("glrck.db"),
        {of("Glrck_entry", FieldType::Int32, true), of("Glrck_line", FieldType::Int32, true),
         of("Glrck_account", FieldType::Int32, true), of("Glrck_number", FieldType::Int32, true)},
        {IndexDef{{}, {QStringLiteral("Glrck_entry"), QStringLiteral("Glrck_line")}, true, true},
         IndexDef{QStringLiteral("Glrck_by_account"),
                  {QStringLiteral("Glrck_account"), QStringLiteral("Glrck_entry"),
                   QStringLiteral("Glrck_line")},
                  false,
                  true}}};
}

QList<TableSchema> reconciliationSchemas()
{
    return {glrec(), glrck()};
}

} // namespace schemas
