#pragma once
// The project as the rest of the program sees it: records, header texts and dates, offer data,
// client address, project discounts and charges. cKIVOProject is the one implementation.

#include <QDate>
#include <QString>

#include <cstdint>

class cAdresse;
class cAngebotData;
class cHKPrgPrjEleLst;
class cHKProgProjectElement;
class cPrjChargeData;
class cPrjDiscountData;

class cHKProgProject {
public:
    virtual ~cHKProgProject() = default;

    virtual int GetCount() const = 0;
    // Deletes all records and the client, invoice and delivery addresses.
    virtual void Clear() = 0;
    virtual const cHKPrgPrjEleLst& GetElements() const = 0;
    virtual cHKPrgPrjEleLst& GetElements() = 0;
    virtual QString GetCaption() const = 0;
    virtual QString GetComment() const = 0;
    virtual QDate GetStartOfConstruction() const = 0;
    virtual void SetStartOfConstruction(const QDate& date) = 0;
    virtual QDate GetEndOfConstruction() const = 0;
    virtual void SetEndOfConstruction(const QDate& date) = 0;
    virtual std::int32_t GetFlags() const = 0;
    virtual const cAngebotData& GetOfferData() const = 0;
    // Stores a copy.
    virtual void SetOfferData(const cAngebotData& offer) = 0;
    // Null when the project has none.
    virtual const cAdresse* GetClientAddress() const = 0;
    // Stores a copy of the address, or none for null.
    virtual void SetClientAddress(const cAdresse* address) = 0;
    virtual cPrjDiscountData& GetDiscountData() = 0;
    virtual const cPrjDiscountData& GetDiscountData() const = 0;
    // Takes the factors and activation flags of `discounts`.
    virtual void SetDiscountData(const cPrjDiscountData& discounts) = 0;
    // Null until the charges are first computed.
    virtual cPrjChargeData* GetChargeData() const = 0;
    // Stores a clone of the charges, or none for null.
    virtual void SetChargeData(const cPrjChargeData* charges) = 0;

    // The gross unit price of a record (its GetPrice) for whoever shows or sums the project's
    // prices. The open project keeps the price of each of its records until the project or the
    // settings change, so that the article list, its totals and the offer price a record once
    // per change; the pricing errors pass on and keep nothing.
    virtual double UnitPriceOf(cHKProgProjectElement& record);
};
