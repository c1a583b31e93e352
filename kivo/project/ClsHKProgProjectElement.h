#pragma once
// The records of a project, the positions of an offer or order: a radiator, a ceiling radiant
// panel, an accessory article or a custom article. Every record carries a quantity, a room number,
// a comment, two position discounts and an optional link to a parent record; what belongs to its
// kind lives in a data object the record owns. Whatever works on records of all kinds does it
// through a visitor (cHKProgEleVisitor): accept calls the visit operation of the record's kind.

#include "kivo/common/values/ClsDiscount.h"
#include "kivo/project/ClsHKProgEleRelation.h"

#include <QString>

#include <memory>
#include <utility>

class cHKPrgPrjEleLst;
class cHKProgEleVisitor;
class cHKProgRadData;
class cHKProgDSPData;
class cHKProgAccData;
class cHKProgCustomData;

class cHKProgProjectElement {
public:
    virtual ~cHKProgProjectElement();
    cHKProgProjectElement(const cHKProgProjectElement&) = delete;
    cHKProgProjectElement& operator=(const cHKProgProjectElement&) = delete;

    // A new record of the same kind with a copy of the data, room number, quantity, comment and
    // discounts; never a relation, so a copied child stands alone.
    virtual std::unique_ptr<cHKProgProjectElement> Clone() const = 0;
    virtual void accept(cHKProgEleVisitor& visitor);

    virtual const QString& GetRoomNo() const { return m_roomNo; }
    // Changed runs only when the text differs.
    virtual void SetRoomNo(const QString& roomNo);
    virtual double GetQuantity() const { return m_quantity; }
    // A change below 0.0001 is no change.
    virtual void SetQuantity(double quantity);
    // The unit price in the user's currency; may raise the pricing errors.
    virtual double GetPrice() = 0;
    virtual const cDiscounts& GetDiscounts() const { return m_discounts; }
    // Takes the positions that differ; Changed runs once when any did.
    virtual void SetDiscounts(const cDiscounts& discounts);
    // The change hook.
    virtual void Changed() {}
    // Whether the record stands in the list: only then does the list count its changes.
    bool IsIn(const cHKPrgPrjEleLst& list) const { return m_list == &list; }
    // Exchanges everything but the list membership with a record of the same kind (another kind
    // raises std::bad_cast): the way an edited copy goes into the record it was made from.
    virtual void SwapContents(cHKProgProjectElement& other) = 0;

    const QString& GetComment() const { return m_comment; }
    void SetComment(const QString& comment);
    // Null when the record has no relation.
    const cHKProgEleRelation* GetRelation() const { return m_relation.get(); }
    cHKProgEleRelation* GetRelation() { return m_relation.get(); }
    // Stores a copy, or none.
    void SetRelation(const cHKProgEleRelation* relation);
    void SetRelation(const cHKProgEleRelation& relation) { SetRelation(&relation); }

protected:
    explicit cHKProgProjectElement(double quantity);
    // Runs the change hook and tells the list that holds the record, which counts the change.
    void NoteChange();
    // Room number, quantity, comment and discounts go to the clone.
    void CopyCommonTo(cHKProgProjectElement& clone) const;
    // The data objects and the common fields of two records of one kind change places.
    template <class Data>
    void SwapWith(Data& own, Data& others, cHKProgProjectElement& other)
    {
        std::swap(own, others);
        SwapCommon(other);
    }
    void SwapCommon(cHKProgProjectElement& other);

private:
    double m_quantity;
    QString m_roomNo;
    QString m_comment;
    cDiscounts m_discounts;
    std::unique_ptr<cHKProgEleRelation> m_relation;
    // The list that holds the record, null outside one; set by the list alone.
    friend class cHKPrgPrjEleLst;
    cHKPrgPrjEleLst* m_list = nullptr;
};

class cHKProgPrjEleRad : public cHKProgProjectElement {
public:
    cHKProgPrjEleRad();
    ~cHKProgPrjEleRad() override;

    std::unique_ptr<cHKProgProjectElement> Clone() const override;
    void SwapContents(cHKProgProjectElement& other) override;
    void accept(cHKProgEleVisitor& visitor) override;
    // 0 without data.
    double GetPrice() override;

    // Creates default data when there is none.
    cHKProgRadData& GetRadData();
    cHKProgRadData* PeekRadData() const { return m_data.get(); }
    // A record without data takes a clone. One with data takes the temperatures, flags, data
    // records, colours, connection and executions; a second colour only together with a main
    // colour, and an empty executions vector as none.
    void SetRadData(const cHKProgRadData& data);

private:
    std::unique_ptr<cHKProgRadData> m_data;
};

class cHKProgPrjEleDSP : public cHKProgProjectElement {
public:
    // Always holds data.
    cHKProgPrjEleDSP();
    ~cHKProgPrjEleDSP() override;

    std::unique_ptr<cHKProgProjectElement> Clone() const override;
    void SwapContents(cHKProgProjectElement& other) override;
    void accept(cHKProgEleVisitor& visitor) override;
    // A ceiling panel's price cannot be calculated: always raises eHKProgCalcErrorNoCalcAllowed.
    double GetPrice() override;

    cHKProgDSPData& GetDSPData() { return *m_data; }
    cHKProgDSPData* PeekDSPData() const { return m_data.get(); }
    void SetDSPData(const cHKProgDSPData& data);

private:
    std::unique_ptr<cHKProgDSPData> m_data;
};

class cHKProgPrjEleAcc : public cHKProgProjectElement {
public:
    cHKProgPrjEleAcc();
    ~cHKProgPrjEleAcc() override;

    std::unique_ptr<cHKProgProjectElement> Clone() const override;
    void SwapContents(cHKProgProjectElement& other) override;
    void accept(cHKProgEleVisitor& visitor) override;
    // 0 without data.
    double GetPrice() override;

    // Creates empty data when there is none.
    cHKProgAccData& GetAccData();
    cHKProgAccData* PeekAccData() const { return m_data.get(); }
    void SetAccData(const cHKProgAccData& data);

private:
    std::unique_ptr<cHKProgAccData> m_data;
};

class cHKProgPrjEleCustom : public cHKProgProjectElement {
public:
    cHKProgPrjEleCustom();
    ~cHKProgPrjEleCustom() override;

    std::unique_ptr<cHKProgProjectElement> Clone() const override;
    void SwapContents(cHKProgProjectElement& other) override;
    void accept(cHKProgEleVisitor& visitor) override;
    // The entered price times the exchange rate; 0 without data.
    double GetPrice() override;

    // Creates empty data when there is none.
    cHKProgCustomData& GetCustomData();
    cHKProgCustomData* PeekCustomData() const { return m_data.get(); }
    void SetCustomData(const cHKProgCustomData& data);

private:
    std::unique_ptr<cHKProgCustomData> m_data;
};
