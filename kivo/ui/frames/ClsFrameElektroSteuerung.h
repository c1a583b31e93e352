#pragma once
// The electric control of an electric radiator: an accessory article rated in watts. The frame
// offers the accessory groups the product data assigns to the radiator's product group, lists the
// chosen group's articles with their wattage and article code, picks the group and the article
// that fit the radiator's model and output, and adds the chosen article (and the further articles
// it requires) to the project as accessory records.

#include "kivo/ui/frames/ClsFrameText.h"
#include "platform/widgets/VclWidgets.h"

#include <QStringList>

#include <memory>
#include <vector>

class QComboBox;
class QPainter;
class QTableWidget;
class cHKFarbe;
class cHKProgPrjEleAcc;
class cHKProgPrjEleRad;
class cKIVOProject;
class cModellKey;
class cProdukteGruppeKey;
class cZubehoerArtikel;
class cZubehoerArtikelLst;
class cZubehoerGroupList;

class TFrameElektrosteuerung : public vcl::Frame {
    Q_OBJECT
public:
    explicit TFrameElektrosteuerung(QWidget* parent = nullptr, const QString& name = QStringLiteral("FrameElectrocontrol"));
    ~TFrameElektrosteuerung() override;

    void initFrame(const cProdukteGruppeKey& key);
    // Chooses group and row for the model and output of a radiator that has its data.
    void setSelection(cHKProgPrjEleRad& record);
    void setModell(const cModellKey& key);
    // Adds the chosen article and its further articles to the project, each linked to the
    // radiator as its child; the record of the chosen article, or null when nothing is chosen. The
    // project owns what is added.
    cHKProgPrjEleAcc* createRecords(cKIVOProject& project, cHKProgPrjEleRad& radiator);
    // Whether an accessory record is one that createRecords makes for the product group of the
    // frame: a control of its groups, a further article of one, or a colour article.
    bool isControlArticle(const cHKProgPrjEleAcc& record) const;
    void exitFrame();

    void CBModellChange(QObject* sender);
    void DrawGridTableDrawCell(QPainter& canvas, int column, int row, const QRect& rect);

    // The wattage read from a row's texts; 0 when none is found.
    int getRowPower(int row) const;
    const std::vector<QStringList>& rows() const { return m_rows; }
    // The matching of a colour to a code, with or without the leading "C".
    static bool colorMatches(const cHKFarbe* colour, const QString& code);

    QComboBox* CBModell;
    QTableWidget* DrawGridTable;

private:
    void fillGroupList();
    void fillGrid();
    void clearRows() { m_rows.clear(); }
    void selectGroupForModel(const cModellKey& key);
    // The data row nearest to the output, the earlier one of two equally near; -1 without one.
    int chooseRow(int target) const;
    void setCurrentRow(int row, bool toTop);
    int chosenGroupIndex() const;
    const cZubehoerArtikel* getSelectedArticle() const;
    bool addAccessoryRecord(int materialNo, cKIVOProject& project, cHKProgPrjEleRad& radiator,
                            const cZubehoerArtikelLst& articles, const cZubehoerArtikel& chosen, bool withColour);

    std::unique_ptr<cZubehoerGroupList> m_groups;
    std::vector<QStringList> m_rows;
};
