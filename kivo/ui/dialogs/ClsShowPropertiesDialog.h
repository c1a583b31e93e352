#pragma once
// Opens the details dialog that belongs to a record's kind and tells whether the user confirmed
// it. The record chooses the dialog by accepting the visitor, so no caller tests its kind.

#include "kivo/project/ClsHKProgEleVisitor.h"

class QWidget;
class cHTMLHelp;
class cKIVOProject;

class cShowPropertiesDialog : public cHKProgEleVisitor {
public:
    cShowPropertiesDialog() = default;

    bool Show(QWidget* owner, cKIVOProject* project, cHTMLHelp* help, cHKProgProjectElement& record);
    // The record's 1-based place in the project's list; the record count when it is not in it.
    static int GetPositionNo(const cKIVOProject& project, const cHKProgProjectElement& record);

    void visitRad(cHKProgPrjEleRad& record) override;
    void visitAcc(cHKProgPrjEleAcc& record) override;
    void visitCustom(cHKProgPrjEleCustom& record) override;
    void visitDSP(cHKProgPrjEleDSP& record) override;

private:
    bool m_confirmed = false;
    QWidget* m_owner = nullptr;
    cKIVOProject* m_project = nullptr;
    cHTMLHelp* m_help = nullptr;
};

// Installs the record dialogs where the views below them open them (the article list).
void InstallRecordDialogs();
