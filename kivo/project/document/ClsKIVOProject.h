#pragma once
// The open project: header data of the building project, the client, invoice and delivery
// addresses, delivery conditions, offer data, project discounts, purchase conditions, charges and
// the owning record list. The main window holds one for the whole run and resets it by assigning
// a newly constructed one; the archive of saved projects builds one per file.
//
// A new project takes the current user's address as client address and contact data, the
// defaults of the settings for delivery, offer and discounts, and the purchase conditions of the
// user's .REK file (else the program's). The project owns everything it holds.

#include "kivo/project/ClsHKProgProject.h"
#include "kivo/project/document/ProjectTotals.h"

#include <QStringList>

#include <functional>

#include <memory>

class cDeliveryCond;
class cHKProgEleVisitor;
class cHKProgProjectElement;
class cREK;
class QWidget;

class cKIVOProject : public cHKProgProject {
public:
    enum Flag : std::int32_t {
        FlagPurchaseOrderDateOff = 1, // cleared when the user enables the purchase-order date
        FlagOwnInvoiceAddress = 2,    // the invoice address is not the client address
    };

    // Whether the constructor reads the purchase conditions of the user (or of the program). The
    // main window's project is made before the language is loaded and reads them later
    // (LoadPurchaseConditions), so that a faulty file is reported in the dialog language.
    enum class eConditions { Read, Later };
    explicit cKIVOProject(eConditions conditions = eConditions::Read);
    ~cKIVOProject() override;
    cKIVOProject(const cKIVOProject&) = delete;
    // Copies header data, addresses, discounts, offer data and purchase conditions, and replaces
    // the records by clones of the other's (clones carry no relations). Delivery conditions and
    // charges stay as they were.
    cKIVOProject& operator=(const cKIVOProject& other);

    int GetCount() const override;
    void Clear() override;
    const cHKPrgPrjEleLst& GetElements() const override { return *m_elements; }
    cHKPrgPrjEleLst& GetElements() override { return *m_elements; }

    QString GetCaption() const override { return m_caption; }
    void SetCaption(const QString& text) { Put(m_caption, text); }
    QString GetComment() const override { return m_comment; }
    void SetComment(const QString& text) { Put(m_comment, text); }
    QString GetPrintComment() const { return m_printComment; }
    void SetPrintComment(const QString& text) { Put(m_printComment, text); }
    QString GetPrincipal() const { return m_principal; }
    void SetPrincipal(const QString& text) { Put(m_principal, text); }
    QString GetContact() const { return m_contact; }
    void SetContact(const QString& text) { Put(m_contact, text); }
    QString GetObjectAddress() const { return m_objectAddress; }
    void SetObjectAddress(const QString& text) { Put(m_objectAddress, text); }
    QString GetObjectZipCode() const { return m_objectZipCode; }
    void SetObjectZipCode(const QString& text) { Put(m_objectZipCode, text); }
    QString GetObjectLocation() const { return m_objectLocation; }
    void SetObjectLocation(const QString& text) { Put(m_objectLocation, text); }
    QString GetMail() const { return m_mail; }
    void SetMail(const QString& text) { Put(m_mail, text); }
    QString GetPhoneNo() const { return m_phoneNo; }
    void SetPhoneNo(const QString& text) { Put(m_phoneNo, text); }
    QString GetFaxNo() const { return m_faxNo; }
    void SetFaxNo(const QString& text) { Put(m_faxNo, text); }
    QString GetQuoteNo() const { return m_quoteNo; }
    void SetQuoteNo(const QString& text) { Put(m_quoteNo, text); }
    std::int32_t GetDeliveryAdressNo() const { return m_deliveryAddressNo; }
    void SetDeliveryAdressNo(std::int32_t number) { Put(m_deliveryAddressNo, number); }
    std::int32_t GetFlags() const override { return m_flags; }
    void SetFlags(std::int32_t flags) { Put(m_flags, flags); }

    QDate GetPurchaseOrderDate() const { return m_purchaseOrderDate; }
    void SetPurchaseOrderDate(const QDate& date) { Put(m_purchaseOrderDate, date); }
    QDate GetDeliveryDate() const { return m_deliveryDate; }
    void SetDeliveryDate(const QDate& date) { Put(m_deliveryDate, date); }
    QDate GetStartOfConstruction() const override { return m_startOfConstruction; }
    void SetStartOfConstruction(const QDate& date) override { Put(m_startOfConstruction, date); }
    QDate GetEndOfConstruction() const override { return m_endOfConstruction; }
    void SetEndOfConstruction(const QDate& date) override { Put(m_endOfConstruction, date); }
    // From a date text in the user's form (the project-file reader's texts).
    void SetPurchaseOrderDateText(const QString& text);
    void SetDeliveryDateText(const QString& text);
    void SetStartOfConstructionText(const QString& text);
    void SetEndOfConstructionText(const QString& text);

    const cAdresse* GetClientAddress() const override { return m_clientAddress.get(); }
    void SetClientAddress(const cAdresse* address) override;
    const cAdresse* GetInvoiceAddress() const { return m_invoiceAddress.get(); }
    void SetInvoiceAddress(const cAdresse* address);
    const cAdresse* GetDeliveryAddress() const { return m_deliveryAddress.get(); }
    void SetDeliveryAddress(const cAdresse* address);
    void ClearAddresses();

    const cAngebotData& GetOfferData() const override { return *m_offerData; }
    void SetOfferData(const cAngebotData& offer) override;
    cPrjDiscountData& GetDiscountData() override { return *m_discounts; }
    const cPrjDiscountData& GetDiscountData() const override { return *m_discounts; }
    void SetDiscountData(const cPrjDiscountData& discounts) override;
    cPrjChargeData* GetChargeData() const override { return m_charges.get(); }
    void SetChargeData(const cPrjChargeData* charges) override;
    // Creates the charges when there are none, then computes them from the records.
    void UpdateChargeData();
    cREK& GetREK() { return *m_rek; }
    const cREK& GetREK() const { return *m_rek; }
    // New positions take the discounts of the purchase conditions only when both hold: the
    // project has purchase conditions (read from a file or set by the user), and the user works
    // under them (user setting "setREK"). Every place that lays them on a record asks here.
    bool PurchaseConditionsApply() const;
    cDeliveryCond& GetDeliveryCond() { return *m_deliveryCond; }
    void SetDeliveryCond(const cDeliveryCond& condition);
    // Reads the delivery conditions again from the settings.
    void ResetDeliveryCond();

    // Records. Indexes must be valid; the project owns what it is given.
    void AddElement(std::unique_ptr<cHKProgProjectElement> record);
    cHKProgProjectElement* GetElement(int index) const;
    int IndexOf(const cHKProgProjectElement* record) const;
    void ReplaceElement(int index, std::unique_ptr<cHKProgProjectElement> record);
    void SwapElements(int a, int b);
    // Deletes the record; a record that other records name as their parent only when the user
    // agrees (text 1056). Its children stay in the project either way.
    void DeleteElement(cHKProgProjectElement* record);
    // Whether any record of the project names the record's relationship id (above 0) as parent.
    bool HasChildren(const cHKProgProjectElement* record) const;
    void ClearElements();
    void VisitElements(cHKProgEleVisitor& visitor);
    void SortByCaption();
    void SortByRoomNo();
    void SortByType();
    void SortByProductGroup();
    // The distinct non-empty room numbers (case ignored, first spelling kept), sorted without
    // regard to case by the user's locale.
    void GetRoomNumbers(QStringList& list) const;

    // The quote number; a project without one first gets "KIVO<yyyymmdd>-<user abbreviation>-<n>",
    // n counting the user's quotes of the day. The counter in the per-user settings is read,
    // increased and written under the settings lock, so programs running at once never hand out
    // one number twice.
    QString NewQuoteNo();

    // Caption, phone number and a client address with name and town.
    bool IsOrderDataComplete() const;
    // A mail address with "@" and "." and complete order data.
    bool IsMailReady() const;
    bool IsEditable() const { return true; }

    QString GetFileName() const { return m_fileName; }
    void SetFileName(const QString& name) { m_fileName = name; }
    // The file name without its folder.
    QString GetShortFileName() const;
    bool HasFileName() const { return !m_fileName.isEmpty(); }

    // Reads the project file into a fresh project and takes its contents, file name included,
    // only when the whole file was read: a file that is no XML answers false, a file of another
    // kind or a damaged one raises the reader's error (4002), and either way the open project,
    // its records and its file name stay as they were, so a later save cannot put an empty
    // project in place of the unreadable file. The delivery conditions are not in the file and
    // stay.
    bool Load(const QString& fileName);
    // Writes the project under its file name; the writer raises 4003 and keeps the former file
    // when it cannot.
    void Save();
    // How many saves of this project object have succeeded: a caller tells by it whether a
    // dialog it opened saved the project.
    int SaveCount() const { return m_saves; }

    // Every change of what the project file holds raises the change count: the setters when the
    // value differs, the record operations, and the records' own setters through their list.
    // A save or a load notes the count; the project is changed while the count differs from the
    // note, or while the project discounts (which the pricing code adjusts in place) differ from
    // those of the note.
    unsigned long long Changes() const;
    bool IsChanged() const;
    // The project as it stands counts as saved: its changes are deliberately given up.
    void MarkUnchanged();
    // The record takes over what a dialog edited on a copy of it, in one change; the record
    // stays the same object, so whoever holds it keeps it. Both must be of the same kind.
    void ApplyEdit(cHKProgProjectElement& record, cHKProgProjectElement& edited);

    // The prices and totals of the project as it stands. A record of the project is priced once
    // until the project changes (any change the change count sees, a record put in or taken out
    // tentatively, the project discounts or delivery conditions) or the settings do; a record
    // outside the project is priced every time. The totals are what the last walk over the
    // records worked out, null once anything they depend on changed.
    double UnitPriceOf(cHKProgProjectElement& record) override;
    const cProjectTotals* KeptTotals() const;
    void KeepTotals(const cProjectTotals& totals);
    const cProjectCoolingCount* KeptCoolingCount() const;
    void KeepCoolingCount(const cProjectCoolingCount& count);
    // How many records UnitPriceOf has priced so far: what a refresh or an edit cost.
    unsigned long long PricesCalculated() const { return m_pricesCalculated; }

    // A record the user may still decline stands in the project while its dialog is open, so
    // that the dialog shows its final position; neither putting it in nor taking it out again
    // counts as a change (what the dialog confirms does).
    cHKProgProjectElement* AddTentatively(std::unique_ptr<cHKProgProjectElement> record);
    // Takes out a record put in tentatively, without asking: the user has just declined it.
    // Records after it that name it as their parent can only have come from its dialog and go
    // with it, so no child is left pointing at nothing.
    void DropNewRecord(cHKProgProjectElement* record);
    // The record at the index gives way to a tentative one; PutBack restores a record in place
    // of the tentative one (appends it when that one is gone). Neither counts as a change.
    void ReplaceTentatively(int index, std::unique_ptr<cHKProgProjectElement> record);
    void PutBack(cHKProgProjectElement* tentative, std::unique_ptr<cHKProgProjectElement> original);
    // Asks for a file name (".KIVO" added when none is typed) and saves under it; a cancelled
    // choice changes nothing.
    void SaveAs(QWidget* owner);
    // The save dialog: owner, filter, start folder and proposed name; answers the chosen name or
    // an empty text when cancelled. The main window installs it; without one SaveAs does nothing.
    using SaveFileChooser =
        std::function<QString(QWidget* owner, const QString& filter, const QString& folder, const QString& proposal)>;
    static void SetSaveFileChooser(SaveFileChooser chooser);

    // The purchase-conditions file a new project reads: the user's when it exists, else the
    // program's (empty when neither exists).
    static QString ChooseREKFile();
    // Reads the file ChooseREKFile names into the project's purchase conditions; a faulty file
    // keeps the start values and reports itself (the error names the file, key and value).
    void LoadPurchaseConditions();

private:
    struct cKept;
    void TakeContentsOf(cKIVOProject& other);
    template <class T>
    void Put(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        Touch();
    }
    // A change of the project's own data: counted for the save, and for the kept prices, whose
    // count a tentative step never gives back.
    void Touch()
    {
        ++m_changes;
        ++m_revision;
    }
    // The kept figures, emptied first when the project or the settings changed since.
    cKept& Kept() const;

    std::int32_t m_deliveryAddressNo = 0;
    std::int32_t m_flags = 0;
    std::unique_ptr<cDeliveryCond> m_deliveryCond;
    QString m_fileName;
    int m_saves = 0;
    unsigned long long m_changes = 0;
    unsigned long long m_noted = 0;
    unsigned long long m_revision = 0;
    unsigned long long m_pricesCalculated = 0;
    mutable std::unique_ptr<cKept> m_kept;
    std::unique_ptr<cPrjDiscountData> m_notedDiscounts;
    QString m_caption;
    QString m_comment;
    QString m_printComment;
    QString m_contact;
    QString m_objectAddress;
    QString m_principal;
    QString m_objectZipCode;
    QString m_objectLocation;
    QString m_mail;
    QString m_phoneNo;
    QString m_faxNo;
    QString m_quoteNo;
    QDate m_purchaseOrderDate;
    QDate m_deliveryDate;
    QDate m_startOfConstruction;
    QDate m_endOfConstruction;
    std::unique_ptr<cAdresse> m_clientAddress;
    std::unique_ptr<cAdresse> m_invoiceAddress;
    std::unique_ptr<cAdresse> m_deliveryAddress;
    std::unique_ptr<cPrjDiscountData> m_discounts;
    std::unique_ptr<cREK> m_rek;
    std::unique_ptr<cHKPrgPrjEleLst> m_elements;
    std::unique_ptr<cAngebotData> m_offerData;
    std::unique_ptr<cPrjChargeData> m_charges;
};

// The edit of one record on a copy, as the record dialogs do it: the dialog changes the copy,
// Apply hands it to the record in one change of the project, and an edit that ends without
// Apply leaves the record as it was. The copy stays the same object throughout, so what a
// dialog's frames hold of it stays valid.
class cRecordEdit {
public:
    // The project may be null (a record outside any project).
    cRecordEdit(cKIVOProject* project, cHKProgProjectElement& record);
    ~cRecordEdit();
    cRecordEdit(const cRecordEdit&) = delete;
    cRecordEdit& operator=(const cRecordEdit&) = delete;

    cHKProgProjectElement& Copy() { return *m_copy; }
    // The copy as the record's own kind.
    template <class Record>
    Record* As()
    {
        return static_cast<Record*>(m_copy.get());
    }
    // The record takes over the copy; the copy then shows the record as it is now.
    void Apply();
    // The copy shows the record as it is now (after others changed it, the conditions dialog
    // for instance).
    void Reload();
    // Runs `show` with the copy's values in the record, where a dialog over the whole project
    // (the conditions) sees them, and takes them back into the copy afterwards. What `show`
    // changed of the record goes into the copy with them.
    void WithCopyInRecord(const std::function<void()>& show);
    // The discounts and quantity of the copy go into the record at once: a confirmed conditions
    // run holds for every position as a whole, this one included, whatever becomes of the edit.
    void KeepConditions();

private:
    cKIVOProject* m_project;
    cHKProgProjectElement& m_record;
    std::unique_ptr<cHKProgProjectElement> m_copy;
};
