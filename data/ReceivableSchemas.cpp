/*
 * Builds the column and index definitions of the receivables' tables, each returned by value from
 * a function without state. A document is a row of ardoc, and arlin refers to ardoc's numbers
 * twice: Arlin_number is the document a line belongs to, Arlin_item the one it is applied to.
 */
#include "ReceivableSchemas.h"

#include "Schemas.h"

namespace schemas {

using platform::FieldType;
using platform::IndexDef;
using platform::TableSchema;

// Only the total and the open amount are required among the Money fields, so readers must expect
// net, taxes, received and discount to be blank. In Ardoc_by_client the number comes last to
// settle the order of documents with the same date.
TableSchema ardoc()
{
    return {QStringLiteral("ardoc.db"),
            {of("Ardoc_number", FieldType::Int32, true), text("Ardoc_type", 1, true),
             text("Ardoc_client", 10, true), of("Ardoc_date", FieldType::Date, true),
             of("Ardoc_due_date", FieldType::Date), text("Ardoc_po", 20),
             text("Ardoc_description", 60), of("Ardoc_net", FieldType::Money),
             of("Ardoc_tax1", FieldType::Money), of("Ardoc_tax2", FieldType::Money),
             of("Ardoc_total", FieldType::Money, true), of("Ardoc_open", FieldType::Money, true),
             of("Ardoc_received", FieldType::Money), of("Ardoc_discount", FieldType::Money),
             of("Ardoc_bank", FieldType::Int32), of("Ardoc_reverses", FieldType::Int32),
             of("Ardoc_reversed_by", FieldType::Int32), of("Ardoc_entry", FieldType::Int32),
             text("Ardoc_user", 30)},
            {IndexDef{{}, {QStringLiteral("Ardoc_number")}, true, true},
             IndexDef{QStringLiteral("Ardoc_by_client"),
                      {QStringLiteral("Ardoc_client"), QStringLiteral("Ardoc_date"),
                       QStringLiteral("Ardoc_number")},
                      false,
                      true}}};
}

// Account and item are both optional because the table holds two sorts of line. The key is the
// document and line number, so one receipt may have several lines for the same item; Arlin_by_item
// gathers them from the item's side.
TableSchema arlin()
{
    return {
        QStringLiteral("arlin.db"),
        {of("Arlin_number", FieldType::Int32, true), of("Arlin_line", FieldType::Int32, true),
         of("Arlin_account", FieldType::Int32), of("Arlin_item", FieldType::Int32),
         of("Arlin_amount", FieldType::Money, true), of("Arlin_discount", FieldType::Money),
         text("Arlin_text", 60)},
        {IndexDef{{}, {QStringLiteral("Arlin_number"), QStringLiteral("Arlin_line")}, true, true},
         IndexDef{QStringLiteral("Arlin_by_item"),
                  {QStringLiteral("Arlin_item"), QStringLiteral("Arlin_number"),
                   QStringLiteral("Arlin_line")},
                  false,
                  true}}};
}

TableSchema arpar()
{
    return {QStringLiteral("arpar.db"),
            {of("Arpar_id", FieldType::Int32, true), of("Arpar_receivable", FieldType::Int32),
             of("Arpar_revenue", FieldType::Int32), of("Arpar_discount", FieldType::Int32),
             of("Arpar_next_document", FieldType::Int32)},
            {IndexDef{{}, {QStringLiteral("Arpar_id")}, true, true}}};
}

// The parameter table comes last here, whereas the ledger and payables lists begin with theirs.
QList<TableSchema> receivableSchemas()
{
    return {ardoc(), arlin(), arpar()};
}

} // namespace schemas
