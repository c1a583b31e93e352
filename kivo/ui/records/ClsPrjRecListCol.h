#pragma once
// The columns of the article list: 23 column kinds, each with a caption, a default width and an
// alignment, giving every record kind its cell text, cell colour and edit right, and writing an
// edited room number, quantity or colour back. A column is a record visitor: a cell read lets the
// record accept the column in read mode, a write in write mode, so each record kind answers
// through its own visit operation.
//
// Reading a cell never adds a part to a record (no default data, no zero-filled data record): a
// grid that paints must not change the project it shows.

#include "kivo/project/ClsHKProgEleVisitor.h"

#include <QString>

#include <map>
#include <memory>

class cKIVOProject;
class cPrjRecListColList;

class cPrjRecListCol : public cHKProgEleVisitor {
public:
    // The window library's colours of the cells, blue-green-red; clWindow stands for the grid's
    // own background.
    static constexpr int clSkyBlue = 0xF0CAA6;
    static constexpr int clRed = 0x0000FF;
    static constexpr int clWindow = int(0xFF000005u);

    enum eAlignment : unsigned char { AlignLeft = 0, AlignCenter = 2 };

    cPrjRecListCol(cKIVOProject* project, cPrjRecListColList* list, int kind, QString caption, int width,
                   unsigned char alignment);

    // The cell text; a price or discount that cannot be calculated reads as the on-request text,
    // without a message. Other errors pass.
    QString getText(cHKProgProjectElement& record);
    // Room number (kind 1), quantity (2; a text that is no number of 0 or more changes nothing) and
    // colour (6, radiators and ceiling panels); every other cell leaves the record as it is.
    void setText(cHKProgProjectElement& record, const QString& text);
    // Only room number, quantity and colour can be edited.
    bool isReadOnly() const;
    int getCellColor(cHKProgProjectElement& record) const;

    int getKind() const { return m_kind; }
    const QString& getCaption() const { return m_caption; }
    int getWidth() const { return m_width; }
    unsigned char getAlignment() const { return m_alignment; }

    void visitElement(cHKProgProjectElement& record) override;
    void visitRad(cHKProgPrjEleRad& record) override;
    void visitAcc(cHKProgPrjEleAcc& record) override;
    void visitCustom(cHKProgPrjEleCustom& record) override;
    void visitDSP(cHKProgPrjEleDSP& record) override;

private:
    enum eMode { Idle = 0, Read = 1, Write = 2 };

    int m_kind;
    int m_width;
    eMode m_mode = Idle;
    cPrjRecListColList* m_list;
    QString m_text;
    QString m_caption;
    unsigned char m_alignment;
    cKIVOProject* m_project;
};

class cPrjRecListColList : public cHKProgEleVisitor {
public:
    // The 23 columns for the project, captions from text 2001. The project must be given.
    explicit cPrjRecListColList(cKIVOProject* project);
    ~cPrjRecListColList() override;
    cPrjRecListColList(const cPrjRecListColList&) = delete;
    cPrjRecListColList& operator=(const cPrjRecListColList&) = delete;

    // Null for a kind outside 1 to 23.
    cPrjRecListCol* getColumn(int kind) const;
    // Whether the project held a ceiling panel when the list was built.
    bool containsDSP() const { return m_containsDSP; }

    void visitDSP(cHKProgPrjEleDSP& record) override;

private:
    std::map<int, std::unique_ptr<cPrjRecListCol>> m_columns;
    bool m_containsDSP = false;
};

// The on-request text that stands for a price the catalogue does not let us calculate.
QString OnDemandText();
