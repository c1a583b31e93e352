#pragma once
// The figures of an offer: each position's price with the installer's margin, the material sum and
// the totals block down to the offer total. The offer details show them while the user types the
// terms, the offer print form prints them; both take them from here, so the total the user
// confirmed is the total the customer reads.
//
// Every printed amount is rounded once to cents and every sum is made of the rounded figures: the
// position price is the price of the whole position (as the article list and the order show it),
// the material sum adds those prices and the custom-colour charge, the discounts are rounded and
// the nets are what is left.

#include <QString>

class cAngebotData;
class cHKProgOptions;
class cHKProgProject;

class cOfferCalc {
public:
    // One position: its net price under the project discounts, the position price with the margin
    // and the unit price the offer shows beside it (the position price over the quantity, rounded
    // to cents; none for a position of no pieces).
    struct sLine {
        double net = 0;
        double price = 0;
        double unit = 0;
        bool hasUnit = false;
    };
    static sLine Line(double netPrice, double quantity, const cAngebotData& offer);

    // The custom-colour charge of the project's charges, rounded to cents, and the colour codes it
    // is for; 0 without charges or when they come to nothing. The options are those the charges
    // read their fee with; without charges they may be null.
    struct sCharge {
        double amount = 0;
        QString text;
    };
    static sCharge Charge(const cHKProgProject& project, cHKProgOptions* options);

    // The material of a whole project: the sum of its net prices (no margin) and of its position
    // prices, each with the custom-colour charge, which carries no margin.
    struct sMaterial {
        double net = 0;
        double gross = 0;
        sCharge charge;
    };
    // Prices every record in list order. The net price's errors reach the caller (a ceiling panel
    // raises eHKProgCalcErrorNoCalcAllowed).
    static sMaterial Material(cHKProgProject& project, const cAngebotData& offer, cHKProgOptions* options);

    // The totals block from the material sum. A surcharge factor of 0.001 or less is none, and the
    // neutral factor 1 without a description is the surcharge switched off: neither shows a line.
    struct sTotals {
        bool withSurcharge = false;
        double materialGross = 0, materialDiscount = 0, materialNet = 0;
        double workTime = 0, workPrice = 0;
        int workTimeDecimals = 1, workPriceDecimals = 2;
        double workGross = 0, workDiscount = 0, workNet = 0;
        double surcharge = 0, subtotal = 0, total = 0;
    };
    static sTotals Totals(double materialGross, const cAngebotData& offer);
};
