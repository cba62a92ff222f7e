/*
 * Builds the column and index definitions of the payables' tables, each returned by value from a
 * function without state. A document is one row of apdoc; aplin hangs its lines on the document
 * number, and apapp links two document numbers, the payment's and the item's. payableSchemas()
 * hands the definitions out as one list.
 */
#include "PayableSchemas.h"

#include "Schemas.h"

namespace schemas {

using platform::FieldType;
using platform::IndexDef;
using platform::TableSchema;

TableSchema appar()
{
    return {QStringLiteral("appar.db"),
            {of("Appar_id", FieldType::Int32, true), of("Appar_control", FieldType::Int32),
             of("Appar_discounts", FieldType::Int32), of("Appar_next_document", FieldType::Int32)},
            {IndexDef{{}, {QStringLiteral("Appar_id")}, true, true}}};
}

// The Money fields are all required, so a document without tax or discount still has to store a
// zero there. Apdoc_by_supplier orders a supplier's documents by number, not by date.
// Apdoc_supplier has the same width as Sup_code, 10, and the two must change together.
TableSchema apdoc()
{
    return {QStringLiteral("apdoc.db"),
            {of("Apdoc_number", FieldType::Int32, true),
             text("Apdoc_supplier", 10, true),
             text("Apdoc_kind", 1, true),
             of("Apdoc_date", FieldType::Date, true),
             of("Apdoc_due_date", FieldType::Date),
             text("Apdoc_reference", 20),
             text("Apdoc_description", 60),
             of("Apdoc_net", FieldType::Money, true),
             of("Apdoc_tax1", FieldType::Money, true),
             of("Apdoc_tax2", FieldType::Money, true),
             of("Apdoc_amount", FieldType::Money, true),
             of("Apdoc_discount", FieldType::Money, true),
             of("Apdoc_open", FieldType::Money, true),
             of("Apdoc_discount_open", FieldType::Money, true),
             of("Apdoc_bank", FieldType::Int32),
             text("Apdoc_method", 1),
             of("Apdoc_entry", FieldType::Int32, true),
             text("Apdoc_user", 30, true),
             text("Apdoc_posted_at", 24, true),
             text("Apdoc_workstation", 64, true)},
            {IndexDef{{}, {QStringLiteral("Apdoc_number")}, true, true},
             IndexDef{QStringLiteral("Apdoc_by_supplier"),
                      {QStringLiteral("Apdoc_supplier"), QStringLiteral("Apdoc_number")},
                      false,
                      true}}};
}

// Tax on a line is only a pair of yes/no flags; the tax amounts are kept once per document, in
// apdoc.
TableSchema aplin()
{
    return {QStringLiteral("aplin.db"),
            {of("Aplin_document", FieldType::Int32, true), of("Aplin_line", FieldType::Int32, true),
             of("Aplin_account", FieldType::Int32, true),
             of("Aplin_amount", FieldType::Money, true), of("Aplin_tax1", FieldType::Logical),
             of("Aplin_tax2", FieldType::Logical), text("Aplin_text", 60)},
            {IndexDef{
                {}, {QStringLiteral("Aplin_document"), QStringLiteral("Aplin_line")}, true, true}}};
}

// The key allows one row per payment and item, so a payment settling the same item twice needs its
// amounts combined. The second index holds the pair the other way round, to find the payments made
// on an item.
TableSchema apapp()
{
    return {
        QStringLiteral("apapp.db"),
        {of("Apapp_payment", FieldType::Int32, true), of("Apapp_item", FieldType::Int32, true),
         of("Apapp_amount", FieldType::Money, true), of("Apapp_discount", FieldType::Money, true)},
        {IndexDef{{}, {QStringLiteral("Apapp_payment"), QStringLiteral("Apapp_item")}, true, true},
         IndexDef{QStringLiteral("Apapp_by_item"),
                  {QStringLiteral("Apapp_item"), QStringLiteral("Apapp_payment")},
                  false,
                  true}}};
}

QList<TableSchema> payableSchemas()
{
    // A new table has to be added here as well, or code working from this list will not see it.
    return {appar(), apdoc(), aplin(), apapp()};
}

} // namespace schemas
