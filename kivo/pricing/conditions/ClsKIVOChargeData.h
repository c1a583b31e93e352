#pragma once
// Charges of a project as a whole, not of one position. The only one is the fixed fee per
// distinct custom colour (a colour the user defined, finish flag 0x80): however many records use
// a colour, it costs the fee once. The project owns its charge object, recomputes it from its
// records (Calculate) whenever the charges are needed, and replaces it by a clone on assignment.

#include "kivo/project/ClsHKProgEleVisitor.h"

#include <QString>

#include <memory>
#include <set>

class cHKFarbe;
class cHKPrgPrjEleLst;
class cHKProgOptions;
class cHKProgProject;

class cPrjChargeData {
public:
    virtual ~cPrjChargeData() = default;
    virtual std::unique_ptr<cPrjChargeData> Clone() const = 0;
    virtual void Calculate(cHKPrgPrjEleLst* records) = 0;
    virtual bool HasCharges() const { return false; }
    // The amount; `options` names the settings to read the fee from (null: the standard fee).
    virtual double GetCharge(const cHKProgProject* project, cHKProgOptions* options) const = 0;
    virtual QString GetChargeText(const cHKProgProject* project, cHKProgOptions* options) const = 0;
};

class cKIVOChargeData : public cPrjChargeData, public cHKProgEleVisitor {
public:
    static constexpr double kDefaultCustomColorFee = 224.0;

    cKIVOChargeData() = default;
    ~cKIVOChargeData() override = default;

    // A copy of the codes, not collecting.
    std::unique_ptr<cPrjChargeData> Clone() const override;
    // The codes of every custom colour of the records, found afresh.
    void Calculate(cHKPrgPrjEleLst* records) override;
    bool HasCharges() const override { return !m_customColorCodes.empty(); }
    // Codes times the fee: "glob"/"fix_customcolor_fee" of the options settings file when
    // `options` is given (224.0 when missing), else 224.0. Nothing is read without codes.
    double GetCharge(const cHKProgProject* project, cHKProgOptions* options) const override;
    // The codes in ascending order of their code units, joined by ", ".
    QString GetChargeText(const cHKProgProject* project, cHKProgOptions* options) const override;

    // Adds the colour's code when it is a custom colour; null adds nothing.
    void AddColor(const cHKFarbe* colour);
    static bool IsCustomColor(const cHKFarbe& colour);
    const std::set<QString>& GetCustomColorCodes() const { return m_customColorCodes; }

    // Do nothing unless called from Calculate's walk. A record without a colour gets its default
    // colour, which is never a custom one.
    void visitRad(cHKProgPrjEleRad& record) override;
    void visitAcc(cHKProgPrjEleAcc& record) override;
    void visitCustom(cHKProgPrjEleCustom& record) override;
    void visitDSP(cHKProgPrjEleDSP& record) override;

private:
    bool m_collecting = false;
    // QString's operator< compares code units, so "A10" comes before "A9".
    std::set<QString> m_customColorCodes;
};
