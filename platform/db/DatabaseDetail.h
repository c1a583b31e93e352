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
    QHash<QString, int> byName;   // case-folded name -> first column of that name

    void IndexNames()
    {
        // QHash::insert replaces: walk backwards so the first column of a name stays.
        byName.clear();
        for (int i = int(columns.size()) - 1; i >= 0; --i)
            byName.insert(columns[i].name.toCaseFolded(), i);
    }
};

} // namespace platform::db::detail
