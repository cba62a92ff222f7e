/*
 * Builds the column and index definitions of the general ledger's tables. Each function returns a
 * fresh TableSchema by value and keeps no state, and ledgerSchemas() joins them with the
 * reconciliation tables in one list. Unposted work sits in glbat and glbln, posted entries in
 * gljrn and gllin; the rows are tied by batch or entry number alone, since the schemas declare no
 * foreign keys.
 */
#include "LedgerSchemas.h"

#include "ReconciliationSchemas.h"
#include "Schemas.h"

namespace schemas {

using platform::FieldType;
using platform::IndexDef;
using platform::TableSchema;

TableSchema glpar()
{
    return {QStringLiteral("glpar.db"),
            {of("Glpar_id", FieldType::Int32, true), of("Glpar_year_start", FieldType::Date),
             of("Glpar_retained_earnings", FieldType::Int32),
             of("Glpar_tax1_collected", FieldType::Int32),
             of("Glpar_tax2_collected", FieldType::Int32), of("Glpar_tax1_input", FieldType::Int32),
             of("Glpar_tax2_input", FieldType::Int32), of("Glpar_next_entry", FieldType::Int32),
             of("Glpar_next_batch", FieldType::Int32), of("Glpar_tax1_rate", FieldType::Int32),
             of("Glpar_tax2_rate", FieldType::Int32)},
            {IndexDef{{}, {QStringLiteral("Glpar_id")}, true, true}}};
}

// Gljrn_reverses is optional because an ordinary entry reverses nothing. Its index finds the entry
// that reversed a given one without reading the whole journal.
TableSchema gljrn()
{
    return {
        QStringLiteral("gljrn.db"),
        {of("Gljrn_entry", FieldType::Int32, true), of("Gljrn_date", FieldType::Date, true),
         of("Gljrn_year", FieldType::Int32, true), of("Gljrn_period", FieldType::Int32, true),
         text("Gljrn_journal", 2, true), text("Gljrn_reference", 20), text("Gljrn_description", 60),
         of("Gljrn_reverses", FieldType::Int32), text("Gljrn_user", 30, true),
         text("Gljrn_posted_at", 24, true), text("Gljrn_workstation", 64, true)},
        {IndexDef{{}, {QStringLiteral("Gljrn_entry")}, true, true},
         IndexDef{
             QStringLiteral("Gljrn_reverses"), {QStringLiteral("Gljrn_reverses")}, false, false}}};
}

// Year, period and date repeat what gljrn holds for the entry, so both must be written alike. The
// copies let Gllin_by_account serve one account's year and period as a single run of keys, in
// entry and line order, without reading gljrn.
TableSchema gllin()
{
    return {
        QStringLiteral("gllin.db"),
        {of("Gllin_entry", FieldType::Int32, true), of("Gllin_line", FieldType::Int32, true),
         of("Gllin_account", FieldType::Int32, true), of("Gllin_year", FieldType::Int32, true),
         of("Gllin_period", FieldType::Int32, true), of("Gllin_date", FieldType::Date, true),
         of("Gllin_amount", FieldType::Money, true), text("Gllin_text", 60)},
        {IndexDef{{}, {QStringLiteral("Gllin_entry"), QStringLiteral("Gllin_line")}, true, true},
         IndexDef{QStringLiteral("Gllin_by_account"),
                  {QStringLiteral("Gllin_account"), QStringLiteral("Gllin_year"),
                   QStringLiteral("Gllin_period"), QStringLiteral("Gllin_entry"),
                   QStringLiteral("Gllin_line")},
                  false,
                  true}}};
}

TableSchema glbat()
{
    return {QStringLiteral("glbat.db"),
            {of("Glbat_batch", FieldType::Int32, true), text("Glbat_journal", 2, true),
             text("Glbat_description", 60), text("Glbat_user", 30), text("Glbat_saved_at", 24)},
            {IndexDef{{}, {QStringLiteral("Glbat_batch")}, true, true}}};
}

// Unlike the posted tables, there is no separate row per entry: date, reference, description and
// reversal are repeated on each line, so an entry of three lines carries them three times. The
// batch leads the key, so entry 1 can exist in batch 5 and in batch 6.
TableSchema glbln()
{
    return {QStringLiteral("glbln.db"),
            {of("Glbln_batch", FieldType::Int32, true), of("Glbln_entry", FieldType::Int32, true),
             of("Glbln_line", FieldType::Int32, true), of("Glbln_date", FieldType::Date, true),
             text("Glbln_reference", 20), text("Glbln_description", 60),
             of("Glbln_reverses", FieldType::Int32), of("Glbln_account", FieldType::Int32, true),
             of("Glbln_amount", FieldType::Money, true), text("Glbln_text", 60)},
            {IndexDef{{},
                      {QStringLiteral("Glbln_batch"), QStringLiteral("Glbln_entry"),
                       QStringLiteral("Glbln_line")},
                      true,
                      true}}};
}

QList<TableSchema> ledgerSchemas()
{
    // The list type is spelled out because a bare braced list cannot be an operand of +. The
    // result is five ledger tables followed by two reconciliation tables.
    return QList<TableSchema>{glpar(), gljrn(), gllin(), glbat(), glbln()} +
           reconciliationSchemas();
}

} // namespace schemas
