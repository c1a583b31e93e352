#pragma once
// The installer's own part of an offer and the delivery conditions of a project, with their
// defaults from the per-user settings (section "user"). Offer values are factors, not
// percentages: a 5 % discount is stored as 0.95, and so is a 5 % surcharge (its share is 1 - S).
// The amounts are computed in double arithmetic and formatted as "0.00" in the user's locale only
// at the end.

#include "kivo/common/values/ClsDiscount.h"

#include <QString>

class cAngebotData {
public:
    // Reads the user's standard; a missing key gives 0 (text: empty).
    cAngebotData();
    cAngebotData(double workTime, double workPrice, double surcharge, double margin, QString surchargeDescr,
                 double materialReduction, double workTimeReduction);
    cAngebotData(const cAngebotData&) = default;
    cAngebotData& operator=(const cAngebotData&) = default;
    virtual ~cAngebotData() = default;
    bool operator==(const cAngebotData&) const = default;

    double GetWorkTime() const { return m_workTime; }
    double GetWorkPrice() const { return m_workPrice; }
    double GetSurcharge() const { return m_surcharge; }
    double GetMargin() const { return m_margin; }
    double GetMaterialReduction() const { return m_materialReduction; }
    double GetWorkTimeReduction() const { return m_workTimeReduction; }
    QString GetSurchargeDescr() const { return m_surchargeDescr; }

    // `material` is the material amount of the offer.
    double GetWorkNet() const; // W * time * price
    QString GetWorkNetText() const;
    QString GetWorkReductionText() const;                    // (1 - W) * time * price
    QString GetMaterialNetText(double material) const;       // M * material
    QString GetMaterialReductionText(double material) const; // (1 - M) * material
    double GetSurchargeAmount(double material) const;        // a - a * S, a = net work + net material
    QString GetSurchargeAmountText(double material) const;
    QString GetTotalText(double material) const; // net material + surcharge + net work

private:
    double m_workTime = 0;
    double m_workPrice = 0;
    double m_surcharge = 0;
    double m_margin = 0;
    double m_materialReduction = 0;
    double m_workTimeReduction = 0;
    QString m_surchargeDescr;
};

class cDeliveryCond {
public:
    // Reads the user's standard: kind (default "Camion"), fee text (default "LSVA") and the fee
    // factor (default 1.0, no change of the price).
    cDeliveryCond();
    // The condition a project file holds; the fee a factor.
    cDeliveryCond(QString kind, QString feeText, double fee);
    cDeliveryCond(const cDeliveryCond&) = default;
    cDeliveryCond& operator=(const cDeliveryCond&) = default;
    virtual ~cDeliveryCond() = default;

    // Reads the user's standard again, now with the language file's texts (section "global") as
    // the defaults of kind and fee text; a missing language text is reported.
    void Read();

    // A factor (type 2, sub-type 0).
    const cDiscount& GetFee() const { return m_fee; }
    QString GetKind() const { return m_kind; }
    QString GetFeeText() const { return m_feeText; }

private:
    void Read(const QString& defaultKind, const QString& defaultFeeText);

    cDiscount m_fee{1.0, 2, 0};
    QString m_kind;
    QString m_feeText;
};
