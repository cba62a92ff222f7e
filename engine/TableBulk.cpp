#include "TableBackend.h"

namespace platform::Internal {

// A storage without a bulk path writes the rows as the dataset's posts would, one insert
// each: a null AutoInc value takes the next number, any other null is left out.
void StoredTable::insertRows(const QStringList &columns, const QList<FieldType> &types,
                             const std::function<bool(QVariantList &row)> &next)
{
    QVariantList row;
    QList<Assignment> values;
    while (next(row)) {
        values.clear();
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const QVariant value = row.value(i);
            if (value.isValid())
                values.append({columns[i], value, false});
            else if (types.value(i) == FieldType::AutoInc)
                values.append({columns[i], QVariant(), true});
        }
        insert(values);
    }
}

} // namespace platform::Internal
