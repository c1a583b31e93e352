#pragma once
// A manufacturer of the catalogue (table "HERSTELLER"): its number, the date from which its data
// are valid, its state and how its prices are rounded. The product-data cache owns the records.

#include "kivo/database/ClsDatabase.h"

class cHersteller {
public:
    // The columns of a manufacturer result by their plain names (no name mapping), found once
    // for all its rows. A missing column raises the data set's error.
    struct Columns {
        explicit Columns(const cDataSet& rows);
        const platform::db::Field& nr;
        const platform::db::Field& gueltigAb;
        const platform::db::Field& zustand;
        const platform::db::Field& rundenAuf;
    };
    // The current row of the result the columns belong to.
    explicit cHersteller(const Columns& columns);
    // The current row, for a single one.
    explicit cHersteller(const cDataSet& row) : cHersteller(Columns(row)) {}
    virtual ~cHersteller() = default;

    int getNr() const { return m_nr; }
    // Days since 30 December 1899; 1 January 2000 when the row holds no date.
    double getGueltigAb() const { return m_gueltigAb; }
    // The column's 0 to 3 as 1 to 4; 0 for any other value.
    int getZustand() const { return m_zustand; }
    // 1 whole units, 2 to 0.05, 3 unrounded; 0 for any other column value (then whole units).
    int getRundenAuf() const { return m_rundenAuf; }

private:
    int m_nr;
    double m_gueltigAb;
    int m_zustand = 0;
    int m_rundenAuf = 0;
};
