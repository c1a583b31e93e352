#pragma once
// The mounting material of one radiator: the places and kinds of fixing that the mounting
// structure offers for the radiator's model, the articles of the chosen kind that fit its height,
// length and weight with their computed quantities, and the ticked ones made accessory positions
// of the project, children of the radiator.

#include "kivo/common/ui/DlgUrForm.h"

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class TFramePicture;
class cBefestigungsStruktur;
class cBefMatArtikel;
class cBefMatGruppe;
class cBefMatListe;
class cHKProgPrjEleRad;
class cKIVOProject;
class cModell;
namespace vcl {
class Panel;
}

class TFrmBefMat : public TUrForm {
    Q_OBJECT
public:
    explicit TFrmBefMat(QWidget* owner = nullptr);
    ~TFrmBefMat() override;

    // True whenever the dialog was shown (OK or Cancel); false when there was nothing to offer.
    // `coupledCount` is the number of radiators that make up the position.
    static bool Execute(QWidget* owner, cKIVOProject* project, cHTMLHelp* help, cHKProgPrjEleRad* record, int coupledCount);

    bool Init();
    void FillSubTypes();
    void FillArticleList();
    void CreateRecords(cKIVOProject* project, int coupledCount);
    void ReleaseData();
    // The article behind a list item, or null.
    const cBefMatArtikel* ArticleOf(const QTreeWidgetItem* item) const;

    vcl::Panel* PanelTop = nullptr;
    QComboBox* CBType = nullptr;
    QComboBox* CBSubType = nullptr;
    QGroupBox* GBArticleList = nullptr;
    QTreeWidget* LVArtikel = nullptr;
    QGroupBox* GBImage = nullptr;
    TFramePicture* FramePicture1 = nullptr;
    QPlainTextEdit* MemoText = nullptr;
    QCheckBox* ChkBoxShowItEverytime = nullptr;
    vcl::Panel* PanelButShowDoc = nullptr;
    QAction* ActionOk = nullptr;
    QAction* ActionCancel = nullptr;
    QAction* ActionEditQuantity = nullptr;
    QAction* ActionShowDoc = nullptr;
    QAction* ActionExtInfo = nullptr;

public slots:
    void CBTypeChange();
    void CBSubTypeChange();
    void LVArtikelChange(QTreeWidgetItem* item, bool stateChanged);
    void LVArtikelDblClick();
    void ActionEditQuantityExecute();
    void ActionExtInfoExecute();
    void ActionShowDocExecute();
    void ActionOkExecute();
    void ActionCancelExecute();

private:
    QString CaptionFor(int coupledCount) const;
    QStringList* GetTranslationExclusions(QStringList& list) override;

    cHKProgPrjEleRad* m_record = nullptr;
    std::unique_ptr<cBefestigungsStruktur> m_structure;
    const cModell* m_model = nullptr;
    std::unique_ptr<cBefMatGruppe> m_group;
    const cBefMatListe* m_catalogue = nullptr;
};
