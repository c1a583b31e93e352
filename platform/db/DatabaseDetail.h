#pragma once
// Inside the database layer: the result a data set holds. Not for users of the layer.

#include "platform/db/Database.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <vector>

namespace platform::db::detail {

struct Column {
    QString name;
    FieldType type = FieldType::Unknown;
};

// A complete result: columns, then the values row by row. Shared between data sets (a memory
// table takes over a query's result without copying it) and never changed once built.
struct ResultData {
    QList<Column> columns;
    std::vector<QVariant> values; // rows * columns.size()
    int rows = 0;
    QHash<QString, int> byName; // case-folded name -> first column of that name
    // The same columns under their names as spelled: callers mostly spell a column as the
    // database does, and folding the name at every look-up of every row cost more than the rows.
    QHash<QString, int> bySpelling;

    void IndexNames()
    {
        // QHash::insert replaces: walk backwards so the first column of a name stays.
        byName.clear();
        bySpelling.clear();
        for (int i = int(columns.size()) - 1; i >= 0; --i)
            byName.insert(columns[i].name.toCaseFolded(), i);
        // Only a column the folded look-up picks, so both ways answer alike.
        for (int i = 0; i < int(columns.size()); ++i)
            if (byName.value(columns[i].name.toCaseFolded()) == i)
                bySpelling.insert(columns[i].name, i);
    }

    // The first column of a name in any letter case; -1 when there is none.
    int ColumnOf(const QString& name) const
    {
        if (const auto it = bySpelling.constFind(name); it != bySpelling.cend())
            return *it;
        return byName.value(name.toCaseFolded(), -1);
    }
};

} // namespace platform::db::detail
