#pragma once
// Walks the records of a project: one visit operation per record kind, each of which falls back
// to visitElement, so a visitor that treats all kinds alike overrides only that. Visitors are
// short-lived and keep no reference to a list or record after their walk.

#include <QString>

class cHKPrgPrjEleLst;
class cHKProgProjectElement;
class cHKProgPrjEleRad;
class cHKProgPrjEleAcc;
class cHKProgPrjEleCustom;
class cHKProgPrjEleDSP;

class cHKProgEleVisitor {
public:
    virtual ~cHKProgEleVisitor() = default;

    // Before hook, every record in list order, after hook. The count is read again before every
    // step, so a visit may append records that the walk then reaches. Nothing, not even a hook,
    // runs without a list.
    virtual void VisitAll(cHKPrgPrjEleLst* list);
    virtual void visitElement(cHKProgProjectElement& record);
    virtual void visitRad(cHKProgPrjEleRad& record);
    virtual void visitAcc(cHKProgPrjEleAcc& record);
    virtual void visitCustom(cHKProgPrjEleCustom& record);
    virtual void visitDSP(cHKProgPrjEleDSP& record);
    virtual void DoBeforeVisitAll() {}
    virtual void DoAfterVisitAll() {}
};

// The text under which lists show and sort a record: a radiator's and a panel's model text of
// their calculated data, an accessory's and a custom article's text.
class cHKProgEleVisitorCaption : public cHKProgEleVisitor {
public:
    ~cHKProgEleVisitorCaption() override = default;

    // May create the parts it reads (a radiator's default data, a panel's zero-filled heating
    // record, an accessory's or custom article's empty data).
    QString GetCaption(cHKProgProjectElement& record);
    // The caption comes from the record's model or article text, so the edited text is not
    // stored: no field of a record takes it.
    void SetCaption(cHKProgProjectElement& record, const QString& caption);

    void visitRad(cHKProgPrjEleRad& record) override;
    void visitAcc(cHKProgPrjEleAcc& record) override;
    void visitCustom(cHKProgPrjEleCustom& record) override;
    void visitDSP(cHKProgPrjEleDSP& record) override;

private:
    cHKProgProjectElement* m_writing = nullptr;
    QString m_caption;
};
