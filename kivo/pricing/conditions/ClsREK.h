#pragma once
// The purchase conditions of a project: the installer's base discount and the discount pairs for
// the two discount positions of the records, chosen by kind of article (type 1: mass-produced
// radiators, design radiators, accessories) or by product group and accessory condition group
// (type 2). Filled from a ".REK" file (ClsREKFile.h) and saved back to one. The project owns one
// object and copies it on assignment; the object owns everything it holds.
//
// As a record visitor it is to write the matching pair into each record it visits; until the
// lookups by product group exist, its visits leave the records as they are.

#include "kivo/database/ClsBefMatGruppe.h"
#include "kivo/database/ClsProdukteGruppeKey.h"
#include "kivo/pricing/conditions/ClsREKDiscountPair.h"
#include "kivo/project/ClsHKProgEleVisitor.h"

#include <QDate>
#include <QString>

#include <map>
#include <memory>

class cProdukteGruppenStrukturListe;
struct cREKFileContent;

class cREK : public cHKProgEleVisitor {
public:
    using GroupValues = std::map<cProdukteGruppeKey, cREKDiscountPair>;
    using AccGroupValues = std::map<cBefMatGruppe, cREKDiscountPair>;

    // Type 1, neutral pairs, created today, no group values; the base discount from the per-user
    // setting "user"/"ReductionGlobal" (0.85 when missing).
    cREK();
    cREK(const cREK& other);
    cREK& operator=(const cREK& other);
    ~cREK() override;

    // False, with nothing changed, for an empty name, a missing file, a file without version
    // (no purchase-conditions file) and a file of another version than 1 unless `ask` is set and
    // the user agrees to load it (text 1055). A value that is no number raises eHKProgError 4002
    // naming the file and the value; the object then stays as it was. On success the group values
    // are those of the file, and what the file lacks takes its default (creation date today, type
    // 1, base discount 1.0) except the three pairs, which keep their values.
    bool LoadFromFile(const QString& fileName, bool ask);
    // Writes the whole conditions (with the current user's address) in one replacement of the
    // file, creating it when missing; other sections of an existing file stay. A file that
    // cannot be written raises eHKProgError 4003 naming the file and leaves it as it was.
    bool SaveToFile(const QString& fileName) const;

    // The program file with ".REK" in place of its extension.
    static QString GetDefaultFileName();
    // The per-user settings file with ".REK" in place of its extension.
    static QString GetUserFileName();

    int GetType() const { return m_type; }
    cDiscount GetPlumberReduction() const { return m_plumberReduction; }
    cREKDiscountPair GetMassDiscounts() const { return m_mass; }
    cREKDiscountPair GetDesignDiscounts() const { return m_design; }
    cREKDiscountPair GetAccDiscounts() const { return m_acc; }
    QDate GetCreateDate() const { return m_createDate; }
    void SetCreateDate(const QDate& date) { m_createDate = date; }
    const GroupValues& GetGroupValueMap() const { return m_groupValues; }
    const AccGroupValues& GetAccGroupValueMap() const { return m_accGroupValues; }

    // Empties both group maps, nothing else.
    void Clear();
    void Set(int type, const cDiscount& plumberReduction, const cREKDiscountPair& mass, const cREKDiscountPair& design,
             const cREKDiscountPair& acc);
    // Stores the pair under the key, replacing an entry of the same key.
    void SetGroupValues(const cProdukteGruppeKey& key, const cREKDiscountPair& pair);
    void SetAccGroupValues(const cBefMatGruppe& group, const cREKDiscountPair& pair);

    void visitRad(cHKProgPrjEleRad& record) override;
    void visitAcc(cHKProgPrjEleAcc& record) override;
    void visitCustom(cHKProgPrjEleCustom& record) override;
    void visitDSP(cHKProgPrjEleDSP& record) override;

private:
    void Take(const cREKFileContent& content);

    int m_type = 1;
    cDiscount m_plumberReduction;
    cREKDiscountPair m_mass;
    cREKDiscountPair m_design;
    cREKDiscountPair m_acc;
    QDate m_createDate;
    // The product-group structures the lookups by group fall back on; read from the catalogue on
    // first use, never by the file functions.
    std::unique_ptr<cProdukteGruppenStrukturListe> m_groupStructure;
    GroupValues m_groupValues;
    AccGroupValues m_accGroupValues;
};
