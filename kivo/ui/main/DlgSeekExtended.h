#pragma once
// The extended radiator search's dialog: the targets (length, height, output) and, for the chosen
// product group, its decision criteria, the fins choice and the element spacings of its models.
// On "&Suchen" it writes the edited targets into the caller's comparison info and adds the
// criteria to the caller's list; the search runs in the caller.
#include "kivo/common/ui/DlgUrForm.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class cHKCompInfo;
class cProdukteGruppe;
class cProdukteGruppeKey;
class cSeekCriteria;
class cSeekCriteriaList;
namespace vcl {
class Panel;
class SpeedButton;
} // namespace vcl

class TFrmSeekExtended : public TUrForm {
    Q_OBJECT
public:
    explicit TFrmSeekExtended(QWidget* owner = nullptr);
    // True when confirmed with "&Suchen"; only then are `comparison` and `criteria` changed.
    static bool Execute(QWidget* owner, cHTMLHelp* help, const cProdukteGruppeKey& key, cHKCompInfo& comparison,
                        cSeekCriteriaList& criteria, const cSeekCriteria* extra);

    // The steps of Execute around the modal loop.
    void Open(const cProdukteGruppeKey& key, const cHKCompInfo& comparison, const cSeekCriteria* extra);
    // The targets as the edits hold them: (output, -1, length, height, -1), -1 for a target that
    // is off or no whole number.
    cHKCompInfo ReadTargets() const;
    void BuildCriteria(cSeekCriteriaList& criteria) const;
    // The distinct spacing texts of the group's models, ordered by their number.
    static QStringList SpacingTexts(const cProdukteGruppeKey& key);

    void AnyRangeCheckBoxClick();
    void SetEditByCheck(QLineEdit* edit, bool checked);
    void ActionSeekExecute();
    void ActionCancelExecute();

    QGroupBox* GBSoll;
    QCheckBox* ChkBoxSeekLen;
    QLineEdit* EditLen;
    QCheckBox* ChkBoxSeekHeight;
    QLineEdit* EditHeight;
    QCheckBox* ChkBoxSeekQ;
    QLineEdit* EditQ;
    QCheckBox* CheckBoxLamellen;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QGroupBox* GBElementabstand;
    QListWidget* ChckLstBxElementabstand;
    vcl::Panel* PanelBottom;
    vcl::Panel* PanelButSeek;
    vcl::SpeedButton* ButSeek;
    vcl::Panel* PanelButCancel;
    vcl::SpeedButton* ButCancel;
    QAction* ActionSeek;
    QAction* ActionCancel;

private:
    const cProdukteGruppe* m_group = nullptr;
    const cSeekCriteria* m_extra = nullptr;
    QCheckBox* m_extraBox = nullptr;
};
