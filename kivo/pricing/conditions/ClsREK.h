#pragma once
// The purchase conditions of a project: the installer's base discount and the discount pairs for
// the two discount positions of the records, chosen by kind of article (type 1: mass-produced
// radiators, design radiators, accessories) or by product group and accessory condition group
// (type 2). Filled from a ".REK" file (ClsREKFile.h) and saved back to one. The project owns one
// object and copies it on assignment; the object owns everything it holds.
//
// As a record visitor it writes the matching pair into each record it visits (ClsREK_apply.cpp):
// by kind of article under type 1, by product group, structure node or accessory condition group
// otherwise; a record without an entry keeps its discounts.

#include "kivo/database/ClsBefMatGruppe.h"
#include "kivo/database/ClsProdukteGruppeKey.h"
#include "kivo/pricing/conditions/ClsREKDiscountPair.h"
#include "kivo/project/ClsHKProgEleVisitor.h"

#include <QDate>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class QWidget;
class cHKProgProject;
class cHKProgProjectElement;
class cHTMLHelp;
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
    // True once the conditions came from a file or were set (by the purchase-conditions dialog);
    // the start values alone are no conditions to lay on a record.
    bool IsDefined() const { return m_defined; }
    const AccGroupValues& GetAccGroupValueMap() const { return m_accGroupValues; }

    // Empties both group maps, nothing else.
    void Clear();
    void Set(int type, const cDiscount& plumberReduction, const cREKDiscountPair& mass, const cREKDiscountPair& design,
             const cREKDiscountPair& acc);
    // Stores the pair under the key, replacing an entry of the same key.
    void SetGroupValues(const cProdukteGruppeKey& key, const cREKDiscountPair& pair);
    void SetAccGroupValues(const cBefMatGruppe& group, const cREKDiscountPair& pair);

    // The pair of a product group, else of the first structure node that holds it (the node's
    // number negated for an electric radiator), else the neutral pair. Loads the structures from
    // the catalogue on first need.
    cREKDiscountPair GetGroupValues(const cProdukteGruppeKey& key, bool electric);
    // Type 2: the pair of the accessory condition group, else that of product group -10000. Any
    // other type: the accessory discounts.
    cREKDiscountPair GetAccValues(const cBefMatGruppe& group);
    // The accessory condition group (1 to 5, maker 1, without articles) of a mounting type, by the
    // root of its parent chain in the catalogue; roots 0 and 15 give the group itself.
    cBefMatGruppe GetAccGroup(const cBefMatGruppe& group);

    // Ceiling panels keep their discounts; type 1 gives radiators the mass or design pair and
    // accessories and custom articles the accessory pair.
    void visitRad(cHKProgPrjEleRad& record) override;
    void visitAcc(cHKProgPrjEleAcc& record) override;
    void visitCustom(cHKProgPrjEleCustom& record) override;
    void visitDSP(cHKProgPrjEleDSP& record) override;

    // Sets the project's base factor to the plumber reduction and visits every record in order.
    void ApplyToProject(cHKProgProject& project);

    // The purchase-conditions dialog edits and saves the object; true when the user confirmed and
    // the save succeeded. The dialog layer installs itself with SetDialog; without one nothing is
    // shown and the answer is false.
    using cDialog = std::function<bool(QWidget* owner, cREK& conditions, cHTMLHelp* help)>;
    bool ShowDialog(QWidget* owner, cHTMLHelp* help);
    static void SetDialog(cDialog dialog);

    // Writes the pair into the record's two discount positions.
    static void SetDiscounts(cHKProgProjectElement& record, const cREKDiscountPair& pair);

private:
    void Take(const cREKFileContent& content);
    // The entry of the key, else of its structure node; null when neither has one.
    const cREKDiscountPair* FindGroupValues(const cProdukteGruppeKey& key, bool electric);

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
    bool m_defined = false;
};
