/*
 * Opens the details dialog for a record and returns whether it was confirmed. Show() keeps its
 * arguments in members for the length of the call, and the record's accept() picks the visit
 * method, which passes them to its dialog and stores the answer in m_confirmed.
 * InstallRecordDialogs() connects this with the article list.
 */
#include "kivo/ui/dialogs/ClsShowPropertiesDialog.h"

#include "kivo/common/ui/ClsHKProgDesigner.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "kivo/ui/dialogs/DlgDSPDetails.h"
#include "kivo/ui/dialogs/DlgFreeArticleDef.h"
#include "kivo/ui/dialogs/DlgHKDetails.h"
#include "kivo/ui/dialogs/DlgZubehoerDetails.h"
#include "kivo/ui/records/ClsFrameProjectRecListe.h"

bool cShowPropertiesDialog::Show(QWidget* owner, cKIVOProject* project, cHTMLHelp* help, cHKProgProjectElement& record)
{
    // Cleared first, so that an object used twice does not return the answer of the previous
    // record.
    m_confirmed = false;
    m_owner = owner;
    m_project = project;
    m_help = help;
    cHKProgDesigner::GetInstance()->RemoveAllControls();
    record.accept(*this);
    // The pointers are borrowed for this call, so none is kept once the dialog has closed.
    m_owner = nullptr;
    m_project = nullptr;
    m_help = nullptr;
    return m_confirmed;
}

int cShowPropertiesDialog::GetPositionNo(const cKIVOProject& project, const cHKProgProjectElement& record)
{
    const int index = project.IndexOf(&record);
    // With 7 records, index 2 gives position 3, and a record that is not in the list gives 7.
    return index >= 0 ? index + 1 : project.GetCount();
}

void cShowPropertiesDialog::visitRad(cHKProgPrjEleRad& record)
{
    // Position 0 stands for a record shown without a project.
    const int position = m_project ? GetPositionNo(*m_project, record) : 0;
    m_confirmed = TFrmHKDetails::Execute(m_owner, m_project, m_help, position, &record);
}

void cShowPropertiesDialog::visitAcc(cHKProgPrjEleAcc& record)
{
    const int position = m_project ? GetPositionNo(*m_project, record) : 0;
    m_confirmed = TFrmZubehoerDetails::Execute(m_owner, m_project, m_help, position, &record);
}

void cShowPropertiesDialog::visitCustom(cHKProgPrjEleCustom& record)
{
    m_confirmed = TFrmFreeArticleDef::Execute(m_owner, m_project, m_help, &record);
}

void cShowPropertiesDialog::visitDSP(cHKProgPrjEleDSP& record)
{
    const int position = m_project ? GetPositionNo(*m_project, record) : 0;
    m_confirmed = TFrmDSPDetails::Execute(m_owner, m_project, m_help, position, &record);
}

void InstallRecordDialogs()
{
    TFrameObjRecList::SetRecordDialog([](QWidget* owner, cKIVOProject& project, cHTMLHelp* help, cHKProgProjectElement& record) {
        // A new object for each call, so dialogs opened from within one another do not share
        // state.
        cShowPropertiesDialog dialog;
        return dialog.Show(owner, &project, help, record);
    });
}
