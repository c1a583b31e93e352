#pragma once
// A database of whole tables only (no SQL) with keyed access, for the loaders' second road: the
// key is looked up by walking the table, comparing the first columns of each row with the key
// values in order. It cannot count its rows, so loaders see the progress maximum 1000.

#include "kivo/database/ClsDataBaseSQLite.h"

class cScanNavigator : public cHKTableNavigator {
public:
    std::unique_ptr<cHKTableNavigator> clone() const override { return std::make_unique<cScanNavigator>(); }
    bool findKey(cHKTable& table, const cKeyValues& key) override
    {
        cDataSet& rows = *table.getDataSet();
        for (rows.First(); !rows.Eof(); rows.Next()) {
            bool match = true;
            for (int i = 0; i < key.size() && match; ++i)
                match = rows.Fields(i).AsInteger() == key[i].toInt();
            if (match)
                return true;
        }
        return false;
    }
    void setRange(cHKTable&, const cKeyValues&, const cKeyValues&) override {}
    void cancelRange(cHKTable&) override {}
    bool setIndexFields(cHKTable&, const QString&) override { return false; }
};

class cKeyedTablesDatabase : public cDatabaseSQLite {
public:
    using cDatabaseSQLite::cDatabaseSQLite;
    bool tablesOnly() const override { return true; }
    bool supportsRecordCount() const override { return false; }
    cHKTable getTable(const QString& tableName, bool option) override
    {
        const cScanNavigator navigator;
        return cHKTable(this, tableName, &navigator, option);
    }
};
