#pragma once
// The offer details: the installer's own terms of an offer (gross margin and customer discount on
// the material, working hours with their rate and discount, a surcharge or discount on the whole)
// with every amount that follows from them, live, down to the offer total. OK writes the terms
// into the project's offer data, from which the offer print form takes them; "Als Standard" keeps
// them as the user's defaults for new projects. Percentages become factors, p % as 1 - p / 100.
//
// A position whose price cannot be calculated (a ceiling panel) stops the totals: the dialog says
// so once and then only lets the user cancel, so no offer is printed on a wrong sum.

#include "kivo/common/ui/DlgUrForm.h"

#include <memory>

class QAction;
class cAngebotData;
class QCheckBox;
class QLabel;
class QLineEdit;
class cHKProgOptions;
class cHKProgProject;
class cHTMLHelp;

class TFrmAngebotDetails : public TUrForm {
    Q_OBJECT
public:
    explicit TFrmAngebotDetails(QWidget* owner);
    ~TFrmAngebotDetails() override;

    // True when the dialog closed with OK; the project's offer data are then the dialog's.
    static bool Execute(QWidget* owner, cHKProgProject* project, cHTMLHelp* help);

    // How an edit's number is read.
    enum class eValue {
        Plain,    // the number as typed; 0 for a text that is no number
        Factor,   // a percentage from -900 to under 100, else no effect (1.0)
        Discount, // as Factor, but 100 % is the whole amount (0.0)
        Margin,   // any percentage from -900 up, 100 % and more included
    };
    // The value of a text as the edits read it; a text that is no number is 0 or, for a factor, 1.0.
    static double EditValue(const QString& text, eValue kind);
    double GetEditValue(const QLineEdit* edit, eValue kind) const;

    void SetProject(cHKProgProject* project);
    void CalcTotals();
    // The net prices of all positions under the project discounts and the project's charges;
    // throws eHKProgCalcErrorNoCalcAllowed for a position without a price.
    double GetMaterialPrice();
    // The offer's terms as the edits hold them.
    cAngebotData OfferFromEdits() const;

    void CheckBoxArbeitClick();
    void CheckBoxMargeClick();
    void CheckBoxZuschlagClick();
    void AnyChange();
    void ActionOkExecute();
    void ActionCancelExecute();
    void ActionAsStandardExecute();

    QCheckBox* CheckBoxMarge;
    QLineEdit* EditMarge;
    QLabel* LabelMargeEinheit;
    QLabel* LabelSignBruttoMargeMaterial;
    QLabel* LabelRabattMaterial;
    QLineEdit* EditMaterialRabatt;
    QLabel* LabelMaterialRabattEinheit;
    QCheckBox* CheckBoxArbeit;
    QLineEdit* EditStunden;
    QLabel* LabelArbeitEinheit;
    QLabel* LabelStundenansatz;
    QLineEdit* EditStundenAnsatz;
    QLabel* LabelHAnsatzEinheit;
    QLabel* LabelArbeitsstunden;
    QLabel* LabelRabattArbeit;
    QLineEdit* EditArbeitRabatt;
    QLabel* LabelRabattArbeitEinheit;
    QCheckBox* CheckBoxZuschlag;
    QLineEdit* EditZuschlag;
    QLabel* LabelZuschlagEinheit;
    QLabel* LabelBezeichnung;
    QLineEdit* EditZuschlagBez;
    QLabel* LabelSignZuschlag;

    QLabel* LabelTotalBruttopreis;
    QLabel* LabelTotalMarge;
    QLabel* LabelTotalRabattMaterial;
    QLabel* LabelTotalArbeit;
    QLabel* LabelTotalRabattArbeit;
    QLabel* LabelZwischentotal;
    QLabel* LabelTotalZuschlag;
    QLabel* LabelTotalOverall;

    QAction* ActionOk;
    QAction* ActionCancel;
    QAction* ActionAsStandard;

private:
    void InitDialog();
    // The failed state: only Cancel is left.
    void CalculationFailed();

    cHKProgProject* m_project = nullptr;
    // Made on the first total of a project with charges: the charges read their fee through it.
    std::unique_ptr<cHKProgOptions> m_options;
    bool m_loading = false;
};
