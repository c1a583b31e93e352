#pragma once
// Conditions on a model at a length, from the catalogue table "Filter": each compares one value of
// the model at that length with a stored value, and the conditions of one filter number form a
// filter that holds when all of them hold. The picture tables refer to such filters by number.

#include <QString>

#include <vector>

class cHKDatabase;
class cLaengenKey;
class cUrProgressHndl;

class cCondition {
public:
    cCondition(int filterId, int laufnummer, int flags, int op, QString wert);
    virtual ~cCondition() = default;

    virtual bool Check(const QString& value) const { return CheckText(value); }
    // The number in the general format with up to 15 significant digits.
    virtual bool CheckFloat(double value) const;
    virtual bool CheckInt(int value) const;
    // 1 equal, 2 less, 3 greater, 4 at most, 5 at least, 6 not equal (than the stored value; 1 and 6
    // within 0.0001), 7 the value contains the stored text, 8 the stored text contains the value;
    // any other operator never holds. The numbers are read with either decimal separator; a text
    // that is no number raises EConvertError.
    virtual bool CheckText(const QString& value) const;

    int GetFilterID() const { return m_filterId; }
    int GetOperator() const { return m_operator; }
    const QString& GetWert() const { return m_wert; }

private:
    int m_filterId;
    int m_laufnummer;
    int m_flags;
    int m_operator;
    QString m_wert;
};

class cModelCondition : public cCondition {
public:
    // Which value of the model is tested: the length in mm of the model's length entry, or the
    // length value of the key itself. Other fields hold for every model.
    enum { FeldLaenge = 1, FeldLaengenWert = 2 };

    cModelCondition(int filterId, int laufnummer, int flags, int op, QString wert, int feld)
        : cCondition(filterId, laufnummer, flags, op, std::move(wert)), m_feld(feld)
    {
    }

    int GetFeld() const { return m_feld; }

private:
    int m_feld;
};

class cModelConditionLst {
public:
    cModelConditionLst() = default;
    virtual ~cModelConditionLst() = default;

    // The rows of "Filter" that are model conditions (FilterArt 1), in table order. Database
    // errors pass.
    void load(cHKDatabase& database, cUrProgressHndl* progress);
    void Add(const cModelCondition& condition) { m_conditions.push_back(condition); }

    // True when every condition of the filter holds for the model and length of the key; a filter
    // without conditions holds always. The model comes from the product-data cache; one that is
    // missing or not valid fails the filter. Stops at the first condition that fails.
    bool check(int filterId, const cLaengenKey& key) const;

private:
    std::vector<cModelCondition> m_conditions;
};
