#pragma once
// One connection layout a product group admits (a row of "Anschlussgruppe"): where flow and return
// are connected, in which dimension groups, whether the valve technique is used, where venting and
// draining may sit and how the radiator may be coupled; and the checks of a single connection or a
// whole connection definition against the layout. The checks read the catalogue only through the
// product-data cache.

#include "kivo/connections/ClsAnschlussDef.h"
#include "kivo/database/ClsDatabase.h"
#include "kivo/common/values/ClsDiscount.h"

#include <memory>
#include <set>

class cVentOrDrainingDef;
class cVentOrDrainingGroup;
class cCouplingGroup;

class cConnectionData {
public:
    enum Flags {
        SonderachsDistanzOk = 1,
        EntlueftungObligatorisch = 2,
        EntleerungObligatorisch = 4,
        VLVentilObligatorisch = 8,
        RLVentilObligatorisch = 16,
    };

    // Reads the current row. With a column "HerstellerCode" (the loader's join with the text
    // table) its text fills the dialog language's slot; otherwise the texts of every language are
    // looked up in the text table by key. A missing column other than that raises the data set's
    // error.
    explicit cConnectionData(const cDataSet& row);
    // The columns of a connection result, found once for all its rows (ClsConnectionData.cpp).
    struct Columns;
    // The current row of the result the columns belong to.
    explicit cConnectionData(const Columns& columns);
    // Copies every field and a copy of each group the source has built; the copy shares the
    // source's report of a missing connection code.
    cConnectionData(const cConnectionData& other);
    cConnectionData& operator=(const cConnectionData& other);
    virtual ~cConnectionData();
    // From now on the row and its later copies report a missing connection code once more, apart
    // from the row it was copied from.
    void ReportAfresh() { m_missingCodeReported = std::make_shared<bool>(false); }

    int getID() const { return m_id; }
    int getHerstellerNr() const { return m_herstellerNr; }
    int getProdukteGruppeNr() const { return m_produkteGruppeNr; }
    int getKupplungsgruppe() const { return m_kupplungsgruppe; }
    int getKupplungsPosNr() const { return m_kupplungsPosNr; }
    int getPrioritaetArt() const { return m_prioritaetArt; }
    int getAnschlussTechnikNr() const { return m_anschlussTechnikNr; }
    int getPositionVL() const { return m_positionVL; }
    int getPositionsartVL() const { return m_positionsartVL; }
    int getPositionRL() const { return m_positionRL; }
    int getPositionsartRL() const { return m_positionsartRL; }
    int getDimensionGruppeNrVL() const { return m_dimensionGruppeNrVL; }
    int getDimensionGruppeNrRL() const { return m_dimensionGruppeNrRL; }
    int getAchsenDistanzArt() const { return m_achsenDistanzArt; }
    int getAchsenDistanzAbw() const { return m_achsenDistanzAbw; }
    int getMinSonderachsAbstand() const { return m_minSonderachsAbstand; }
    int getAbstufungSonderachsAbst() const { return m_abstufungSonderachsAbst; }
    int getEntlueftungPosGruppeNr() const { return m_entlueftungPosGruppeNr; }
    int getEntleerungPosGruppeNr() const { return m_entleerungPosGruppeNr; }
    int getFlags() const { return m_flags; }
    const cDiscount& getMPAnschlussAnordnung() const { return m_mpAnschlussAnordnung; }
    const cDiscount& getMPAnschlusstechnik() const { return m_mpAnschlusstechnik; }
    // The maker's code text of the layout in the dialog language (empty for a language without a
    // slot of its own).
    QString getText() const;
    QString getText(int language) const { return m_texts.get(language); }

    // Every connection of the definition passes isValidConnection; true without connections.
    bool isValidConnectionList(const cAnschlussDef& definition) const;
    // The technique, the position and then the dimension of one connection fit the layout.
    bool isValidConnection(const cAnschluss& connection) const;
    // The position part of the check.
    bool checkConnectionType(const cAnschluss& connection) const;
    // The dimension part, after the position part passed. A flow-side or return dimension group
    // that the catalogue lacks raises eHKProgError.
    bool checkConnectionDimension(const cAnschluss& connection) const;
    // Whether the complete definition matches this layout.
    bool checkConnections(const cAnschlussDef& definition) const;

    // The layout's groups, built from the cache on first request and kept by the row; a group the
    // catalogue lacks is an empty one.
    const cVentOrDrainingGroup& getVentilationGroup() const;
    const cVentOrDrainingGroup& getDrainingGroup() const;
    const cCouplingGroup& getCouplingGroup() const;

private:
    using PositionSet = std::set<int>;

    void copyFrom(const cConnectionData& other);
    // Whether the definition holds a connection of the type at the position (reduced and folded
    // to the middle of its group).
    static bool hasConnectionAt(const cAnschlussDef& definition, int position, std::int16_t typ);
    bool checkCouplings(const cAnschlussDef& definition) const;
    static bool isCouplingPosition(int codedPosition, int position);
    bool isSingleCouplingPair(int codedPosition, const PositionSet& positions) const;
    static bool removeCoupledPositions(int codedPosition, PositionSet& positions);
    // The place of the venting (6) or draining (7) group at the position, or null.
    const cVentOrDrainingDef* placeAt(std::int16_t typ, int position) const;

    int m_id = 0;
    int m_herstellerNr = 0;
    int m_produkteGruppeNr = 0;
    int m_kupplungsgruppe = 0;
    int m_kupplungsPosNr = 0;
    int m_prioritaetArt = 0;
    int m_anschlussTechnikNr = 0;
    int m_positionVL = 0;
    int m_positionsartVL = 0;
    int m_positionRL = 0;
    int m_positionsartRL = 0;
    int m_dimensionGruppeNrVL = 0;
    int m_dimensionGruppeNrRL = 0;
    int m_achsenDistanzArt = 0;
    int m_achsenDistanzAbw = 0;
    int m_minSonderachsAbstand = 0;
    int m_abstufungSonderachsAbst = 0;
    int m_entlueftungPosGruppeNr = 0;
    int m_entleerungPosGruppeNr = 0;
    int m_flags = 0;
    cLanguageTexts m_texts;
    cDiscount m_mpAnschlussAnordnung{1.0, 2, 0};
    cDiscount m_mpAnschlusstechnik{1.0, 2, 0};
    // Built on first request, also on a row the cache hands out const.
    mutable std::unique_ptr<cVentOrDrainingGroup> m_drainingGroup;
    mutable std::unique_ptr<cVentOrDrainingGroup> m_ventilationGroup;
    mutable std::unique_ptr<cCouplingGroup> m_couplingGroup;
    // A layout whose connection code the catalogue lacks is reported once per row. The copies the
    // checks work on share the row's mark, so a check of a copy counts for the row.
    std::shared_ptr<bool> m_missingCodeReported = std::make_shared<bool>(false);
};
