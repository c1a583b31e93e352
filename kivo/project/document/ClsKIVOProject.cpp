/*
 * Holds an open project and decides when it is unsaved and which calculated prices still hold.
 * Unsaved changes show in a count, the project's own plus the list's, compared with the count
 * noted at the last save; discounts are compared by value. Prices and totals are kept under a key
 * of list, counts and settings, and go as soon as one of these moves. Loading fills a separate
 * project and swaps it in only on success. cRecordEdit works in the same spirit: a dialog changes
 * a copy, whose contents are then swapped into the record.
 */
#include "kivo/project/document/ClsKIVOProject.h"

#include "kivo/common/TextIds.h"
#include "kivo/common/ClsAdresse.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/settings/ClsAngebotData.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/settings/ClsHKProgUser.h"
#include "kivo/pricing/ClsPrjDiscountData.h"
#include "kivo/pricing/conditions/ClsKIVOChargeData.h"
#include "kivo/pricing/conditions/ClsREK.h"
#include "kivo/project/ClsHKPrgPrjEleLst.h"
#include "kivo/project/ClsHKProgEleVisitor.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsUserSettingsLock.h"
#include "kivo/project/document/ClsKIVOFileCmds.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "shared/ClsProgIniFile.h"

#include <QCollator>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace {

std::unique_ptr<cAdresse> CopyOf(const cAdresse* address)
{
    return address ? std::unique_ptr<cAdresse>(address->Clone()) : nullptr;
}

// Two addresses are alike when the project file would hold the same for them.
bool SameAddress(const cAdresse* a, const cAdresse* b)
{
    // With one side missing the pointers are equal only if both are null, so none matches none but
    // never an empty address.
    if (!a || !b)
        return a == b;
    return a->GetAsLine() == b->GetAsLine();
}

QDate DateOfText(const QString& text)
{
    return TextToDateTime(text).date();
}

// The platform's date serial: whole days since 30 December 1899.
int DayNumber(const QDate& date)
{
    return int(QDate(1899, 12, 30).daysTo(date));
}

} // namespace

// What the project keeps of its prices, for the state of the project and the settings its key
// names.
struct cKIVOProject::cKept {
    // A difference in one part is enough to discard everything kept. The list's address belongs to
    // the key because TakeContentsOf swaps in another list, whose count could happen to be the
    // same.
    struct cKey {
        const cHKPrgPrjEleLst* list = nullptr;
        unsigned long long listChanges = 0;
        unsigned long long revision = 0;
        unsigned long long settings = 0;
        bool operator==(const cKey&) const = default;
    };
    cKey key;
    // Records are known by address. An address names the same record only while the list is
    // unchanged, which listChanges in the key ensures.
    std::unordered_map<const cHKProgProjectElement*, double> prices;
    std::optional<cProjectTotals> totals;
    // The totals hold for these discounts only: the pricing code adjusts them in place.
    std::optional<cPrjDiscountData> totalsDiscounts;
    std::optional<cProjectCoolingCount> cooling;
};

cKIVOProject::cKept& cKIVOProject::Kept() const
{
    // The key is built anew on each call, so no setter has to clear prices itself; it is enough
    // that a count moves. After a change of key, pointers and iterators into the kept contents are
    // no longer valid.
    const cKept::cKey now{m_elements.get(), m_elements->Changes(), m_revision, platform::IniFile::Revision()};
    if (!m_kept) {
        m_kept = std::make_unique<cKept>();
        m_kept->key = now;
    } else if (!(m_kept->key == now)) {
        *m_kept = cKept();
        m_kept->key = now;
    }
    return *m_kept;
}

double cKIVOProject::UnitPriceOf(cHKProgProjectElement& record)
{
    // A record outside the list (a dialog's copy) changes without the list counting it.
    if (!record.IsIn(*m_elements)) {
        ++m_pricesCalculated;
        return record.GetPrice();
    }
    // Kept must be called first: it creates m_kept and drops outdated prices, and only then may
    // m_kept be used directly for the end iterator.
    if (const auto it = Kept().prices.find(&record); it != m_kept->prices.end())
        return it->second;
    const double price = record.GetPrice();
    ++m_pricesCalculated;
    // Asked again: the price may have read settings that another writer had changed meanwhile.
    Kept().prices.emplace(&record, price);
    return price;
}

const cProjectTotals* cKIVOProject::KeptTotals() const
{
    // The discounts are compared here because they are not in the key. The pointer returned leads
    // into the kept data, so it must be used before the project changes again.
    const cKept& kept = Kept();
    if (!kept.totals || !(*kept.totalsDiscounts == *m_discounts))
        return nullptr;
    return &*kept.totals;
}

void cKIVOProject::KeepTotals(const cProjectTotals& totals)
{
    // The discounts are copied together with the totals, so that KeptTotals can tell later whether
    // they still match.
    cKept& kept = Kept();
    kept.totals = totals;
    kept.totalsDiscounts = *m_discounts;
}

const cProjectCoolingCount* cKIVOProject::KeptCoolingCount() const
{
    const cKept& kept = Kept();
    return kept.cooling ? &*kept.cooling : nullptr;
}

void cKIVOProject::KeepCoolingCount(const cProjectCoolingCount& count)
{
    Kept().cooling = count;
}

cKIVOProject::cKIVOProject(eConditions conditions)
    : m_deliveryCond(std::make_unique<cDeliveryCond>()), m_purchaseOrderDate(QDate::currentDate()),
      m_deliveryDate(m_purchaseOrderDate), m_startOfConstruction(m_purchaseOrderDate), m_endOfConstruction(m_purchaseOrderDate),
      m_discounts(std::make_unique<cPrjDiscountData>()), m_rek(std::make_unique<cREK>()),
      m_elements(std::make_unique<cHKPrgPrjEleLst>()), m_offerData(std::make_unique<cAngebotData>())
{
    // Has to exist before the first call of MarkUnchanged or IsChanged, since both dereference it.
    m_notedDiscounts = std::make_unique<cPrjDiscountData>(*m_discounts);
    cHKProgOptions options;
    // The user's own address serves as the first client address and fills the contact fields.
    // Without a user or an address they stay empty.
    if (cHKProgUser* user = options.GetUser()) {
        if (const cAdresse* address = user->GetAddress()) {
            m_clientAddress = CopyOf(address);
            m_contact = address->GetKontakt();
            m_mail = address->GetMail();
            m_phoneNo = address->GetTel();
            m_faxNo = address->GetFax();
        }
    }

    if (conditions == eConditions::Read)
        LoadPurchaseConditions();
}

void cKIVOProject::LoadPurchaseConditions()
{
    // An empty name means that neither file exists; the conditions then keep their start values.
    const QString rekFile = ChooseREKFile();
    if (!rekFile.isEmpty()) {
        try {
            m_rek->LoadFromFile(rekFile, false);
        } catch (const eHKProgError&) {
            // The error names the file and shows itself; the project keeps the start values.
        }
    }
    // A new project holds nothing the user could lose.
    MarkUnchanged();
}

cKIVOProject::~cKIVOProject()
{
    // The records go while the other members still exist; those are destroyed only after this
    // body.
    m_elements->Clear();
}

QString cKIVOProject::ChooseREKFile()
{
    // The purchase-conditions dialog saves into the user's file whenever it exists, so that file
    // holds what the user confirmed last and must win over the program's.
    for (const QString& name : {cREK::GetUserFileName(), cREK::GetDefaultFileName()})
        if (QFileInfo(name).isFile())
            return name;
    return QString();
}

cKIVOProject& cKIVOProject::operator=(const cKIVOProject& other)
{
    // Without this test an assignment to itself would clear the list before cloning from it.
    if (this == &other)
        return *this;
    m_deliveryAddressNo = other.m_deliveryAddressNo;
    m_fileName = other.m_fileName;
    m_caption = other.m_caption;
    m_comment = other.m_comment;
    m_printComment = other.m_printComment;
    m_principal = other.m_principal;
    m_contact = other.m_contact;
    m_objectAddress = other.m_objectAddress;
    m_objectZipCode = other.m_objectZipCode;
    m_objectLocation = other.m_objectLocation;
    m_mail = other.m_mail;
    m_phoneNo = other.m_phoneNo;
    m_faxNo = other.m_faxNo;
    m_quoteNo = other.m_quoteNo;
    m_purchaseOrderDate = other.m_purchaseOrderDate;
    m_deliveryDate = other.m_deliveryDate;
    m_startOfConstruction = other.m_startOfConstruction;
    m_endOfConstruction = other.m_endOfConstruction;
    m_flags = other.m_flags;
    // Addresses are cloned, so the two projects never share one.
    m_clientAddress = CopyOf(other.m_clientAddress.get());
    m_invoiceAddress = CopyOf(other.m_invoiceAddress.get());
    m_deliveryAddress = CopyOf(other.m_deliveryAddress.get());
    *m_discounts = *other.m_discounts;
    *m_offerData = *other.m_offerData;
    *m_rek = *other.m_rek;
    m_elements->Clear();
    m_elements->AddClones(*other.m_elements);
    // The copy has unsaved changes exactly when the original had.
    MarkUnchanged();
    // The count has just been noted as saved, so one step more is enough to make IsChanged answer
    // true.
    if (other.IsChanged())
        ++m_changes;
    // What was kept was calculated from the former contents.
    ++m_revision;
    return *this;
}

bool cKIVOProject::PurchaseConditionsApply() const
{
    // Both are needed: conditions that are defined, and the user's option to use them.
    return m_rek->IsDefined() && (cHKProgOptions().GetFlags() & cHKProgOptions::FlagSetREK) != 0;
}

unsigned long long cKIVOProject::Changes() const
{
    // Unsigned, so it may wrap around. It is compared only for equality and never by size.
    return m_changes + m_elements->Changes();
}

bool cKIVOProject::IsChanged() const
{
    // Discounts take part by value, because they can change without a count. Setting them back to
    // the saved values makes the project unchanged again.
    return Changes() != m_noted || !(*m_discounts == *m_notedDiscounts);
}

void cKIVOProject::MarkUnchanged()
{
    m_noted = Changes();
    *m_notedDiscounts = *m_discounts;
}

void cKIVOProject::ApplyEdit(cHKProgProjectElement& record, cHKProgProjectElement& edited)
{
    // Swapping contents leaves the record at its address and its place in the list, so pointers to
    // it stay good. The list does not see a swap, so it is told in the next line. Afterwards
    // `edited` holds the former contents.
    record.SwapContents(edited);
    m_elements->RecordChanged();
}

// The list counts every step; a tentative step gives its count back, so that only what the user
// confirms remains. The count is modular: a give-back may pass below the starting value.
cHKProgProjectElement* cKIVOProject::AddTentatively(std::unique_ptr<cHKProgProjectElement> record)
{
    const unsigned long long before = m_elements->Changes();
    // Taken before the move, which leaves `record` empty.
    cHKProgProjectElement* added = record.get();
    m_elements->Add(std::move(record));
    // If the list goes from 5 to 6 while m_changes is 2, m_changes becomes 1 and the sum stays 7,
    // so IsChanged does not notice. The list's own count has still moved, so kept prices are
    // dropped.
    m_changes -= m_elements->Changes() - before;
    return added;
}

void cKIVOProject::DropNewRecord(cHKProgProjectElement* record)
{
    // A record that is no longer in the list leaves everything as it is, the count included.
    const int at = IndexOf(record);
    if (at < 0)
        return;
    const unsigned long long before = m_elements->Changes();
    const cHKProgEleRelation* relation = record->GetRelation();
    // The number is copied now because the relation is not to be relied on once records are
    // deleted. Only a positive one can name a parent.
    const int id = relation ? relation->GetRelationshipID() : -1;
    if (id > 0) {
        // Runs backwards, so a deletion does not shift the records still to be looked at. Only
        // records behind the new one are searched.
        for (int i = GetCount() - 1; i > at; --i) {
            const cHKProgEleRelation* other = GetElement(i)->GetRelation();
            if (other && other->GetParentID() == id)
                m_elements->Delete(GetElement(i));
        }
    }
    m_elements->Delete(record);
    // Gives back the whole difference, however many dependent records were deleted along with this
    // one.
    m_changes -= m_elements->Changes() - before;
}

void cKIVOProject::ReplaceTentatively(int index, std::unique_ptr<cHKProgProjectElement> record)
{
    const unsigned long long before = m_elements->Changes();
    ReplaceElement(index, std::move(record));
    m_changes -= m_elements->Changes() - before;
}

// If the tentative record is gone, the original is appended at the end instead of being lost; its
// former place is then not restored.
void cKIVOProject::PutBack(cHKProgProjectElement* tentative, std::unique_ptr<cHKProgProjectElement> original)
{
    const unsigned long long before = m_elements->Changes();
    const int at = IndexOf(tentative);
    if (at >= 0)
        ReplaceElement(at, std::move(original));
    else
        AddElement(std::move(original));
    m_changes -= m_elements->Changes() - before;
}

int cKIVOProject::GetCount() const
{
    return m_elements->GetCount();
}

void cKIVOProject::Clear()
{
    m_elements->Clear();
    ClearAddresses();
}

void cKIVOProject::SetPurchaseOrderDateText(const QString& text)
{
    Put(m_purchaseOrderDate, DateOfText(text));
}

void cKIVOProject::SetDeliveryDateText(const QString& text)
{
    Put(m_deliveryDate, DateOfText(text));
}

void cKIVOProject::SetStartOfConstructionText(const QString& text)
{
    Put(m_startOfConstruction, DateOfText(text));
}

void cKIVOProject::SetEndOfConstructionText(const QString& text)
{
    Put(m_endOfConstruction, DateOfText(text));
}

void cKIVOProject::SetClientAddress(const cAdresse* address)
{
    // Compared before the assignment, while the former address is still there. Setting an equal
    // address does not mark the project as changed.
    if (!SameAddress(m_clientAddress.get(), address))
        Touch();
    // The clone is made before the former address is released, so even the project's own address
    // may be passed in.
    m_clientAddress = CopyOf(address);
}

void cKIVOProject::SetInvoiceAddress(const cAdresse* address)
{
    if (!SameAddress(m_invoiceAddress.get(), address))
        Touch();
    m_invoiceAddress = CopyOf(address);
}

void cKIVOProject::SetDeliveryAddress(const cAdresse* address)
{
    if (!SameAddress(m_deliveryAddress.get(), address))
        Touch();
    m_deliveryAddress = CopyOf(address);
}

void cKIVOProject::ClearAddresses()
{
    // Counts a change only if there was an address to remove.
    if (m_clientAddress || m_invoiceAddress || m_deliveryAddress)
        Touch();
    m_clientAddress.reset();
    m_invoiceAddress.reset();
    m_deliveryAddress.reset();
}

void cKIVOProject::SetOfferData(const cAngebotData& offer)
{
    if (!(*m_offerData == offer))
        Touch();
    *m_offerData = offer;
}

// No change is counted here, because IsChanged and KeptTotals compare the discounts themselves.
void cKIVOProject::SetDiscountData(const cPrjDiscountData& discounts)
{
    *m_discounts = discounts;
}

void cKIVOProject::SetChargeData(const cPrjChargeData* charges)
{
    // A clone is kept, so the caller retains its object; null removes the charges.
    m_charges = charges ? charges->Clone() : nullptr;
    ++m_revision;
}

void cKIVOProject::UpdateChargeData()
{
    // Created on the first request; later calls calculate into the same object.
    if (!m_charges)
        m_charges = std::make_unique<cKIVOChargeData>();
    m_charges->Calculate(m_elements.get());
}

void cKIVOProject::SetDeliveryCond(const cDeliveryCond& condition)
{
    *m_deliveryCond = condition;
    ++m_revision;
}

void cKIVOProject::ResetDeliveryCond()
{
    m_deliveryCond->Read();
    ++m_revision;
}

void cKIVOProject::AddElement(std::unique_ptr<cHKProgProjectElement> record)
{
    m_elements->Add(std::move(record));
}

cHKProgProjectElement* cKIVOProject::GetElement(int index) const
{
    return m_elements->GetAt(index);
}

int cKIVOProject::IndexOf(const cHKProgProjectElement* record) const
{
    return m_elements->IndexOf(record);
}

void cKIVOProject::ReplaceElement(int index, std::unique_ptr<cHKProgProjectElement> record)
{
    m_elements->Replace(m_elements->GetAt(index), std::move(record));
}

void cKIVOProject::SwapElements(int a, int b)
{
    m_elements->Swap(m_elements->GetAt(a), m_elements->GetAt(b));
}

bool cKIVOProject::HasChildren(const cHKProgProjectElement* record) const
{
    // A null record, one without a relation and one whose number is not positive all count as
    // childless.
    const cHKProgEleRelation* relation = record ? record->GetRelation() : nullptr;
    if (!relation || relation->GetRelationshipID() <= 0)
        return false;
    // Searches the whole list, since the order of parent and child is not assumed here.
    for (int i = 0; i < m_elements->GetCount(); ++i) {
        const cHKProgEleRelation* other = m_elements->GetAt(i)->GetRelation();
        if (other && other->GetParentID() == relation->GetRelationshipID())
            return true;
    }
    return false;
}

void cKIVOProject::DeleteElement(cHKProgProjectElement* record)
{
    // The question is asked only for a record that has children, and any answer but Yes leaves the
    // list untouched.
    if (HasChildren(record) && AskQuestionById(textid::AskDeleteParent, false) != iMessageDisplay::Yes)
        return;
    m_elements->Delete(record);
}

void cKIVOProject::ClearElements()
{
    m_elements->Clear();
}

void cKIVOProject::VisitElements(cHKProgEleVisitor& visitor)
{
    visitor.VisitAll(m_elements.get());
}

void cKIVOProject::SortByCaption()
{
    m_elements->SortByCaption();
}

void cKIVOProject::SortByRoomNo()
{
    m_elements->SortByRoomNo();
}

void cKIVOProject::SortByType()
{
    m_elements->SortByType();
}

void cKIVOProject::SortByProductGroup()
{
    m_elements->SortByProductGroup();
}

void cKIVOProject::GetRoomNumbers(QStringList& list) const
{
    QStringList rooms;
    for (int i = 0; i < m_elements->GetCount(); ++i) {
        const QString& room = m_elements->GetAt(i)->GetRoomNo();
        // The first spelling found is kept: "EG1" followed by "eg1" gives one entry, "EG1".
        if (!room.isEmpty() && !rooms.contains(room, Qt::CaseInsensitive))
            rooms << room;
    }
    // Sorts by the rules of the user's language, so accented letters do not end up behind z as
    // they would by character code.
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(rooms.begin(), rooms.end(), [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    // Replaces what the caller's list held instead of adding to it.
    list = rooms;
}

QString cKIVOProject::NewQuoteNo()
{
    // A number once given stays, so asking again uses up no further one.
    if (!m_quoteNo.isEmpty())
        return m_quoteNo;
    const QDate today = QDate::currentDate();
    const int day = DayNumber(today);
    cHKProgOptions options;
    const QString abbreviation = options.GetUser() ? options.GetUser()->GetAbbreviation() : QString();

    int number = 1;
    {
        // Read, count and write back as one step against every other program of the user.
        const cUserSettingsLock lock;
        cProgIniFileUAC settings;
        platform::IniFile& ini = *settings.GetIniFile();
        const QString global = QStringLiteral("global");
        // Numbers start anew each day: with today stored and a last number of 3 the next is 4,
        // with another day stored it is 1.
        if (ini.ReadInteger(global, QStringLiteral("lastquoteday"), 0) == day)
            number = ini.ReadInteger(global, QStringLiteral("lastquoteid"), 0) + 1;
        // Declared last and therefore ended first: the batch closes before the settings, and the
        // lock is released after both.
        platform::IniFile::WriteBatch batch(ini);
        ini.WriteInteger(global, QStringLiteral("lastquoteday"), day);
        ini.WriteInteger(global, QStringLiteral("lastquoteid"), number);
    }
    // A user without an abbreviation leaves no empty piece between two hyphens.
    Touch();
    // Abbreviation AB and number 4 give KIVO, the eight-digit day and "-AB-4"; without an
    // abbreviation the end is just "-4".
    m_quoteNo = QStringLiteral("KIVO") + today.toString(QStringLiteral("yyyyMMdd")) + u'-'
              + (abbreviation.trimmed().isEmpty() ? QString() : abbreviation + u'-') + QString::number(number);
    return m_quoteNo;
}

bool cKIVOProject::IsOrderDataComplete() const
{
    // The address is tested for null before its name and town are read, so the order of the
    // conditions matters.
    return !m_caption.isEmpty() && m_clientAddress && !m_clientAddress->GetName().isEmpty()
        && !m_clientAddress->GetOrt().isEmpty() && !m_phoneNo.isEmpty();
}

bool cKIVOProject::IsMailReady() const
{
    // Looks only for an @ and a dot anywhere in the text. That is no full check of the address.
    return !m_mail.isEmpty() && m_mail.contains(u'@') && m_mail.contains(u'.') && IsOrderDataComplete();
}

QString cKIVOProject::GetShortFileName() const
{
    return platform::ExtractFileName(m_fileName);
}

namespace {

cKIVOProject::SaveFileChooser& Chooser()
{
    // One chooser for all projects, created on first use and empty until SetSaveFileChooser has
    // been called.
    static cKIVOProject::SaveFileChooser chooser;
    return chooser;
}

} // namespace

void cKIVOProject::SetSaveFileChooser(SaveFileChooser chooser)
{
    Chooser() = std::move(chooser);
}

void cKIVOProject::TakeContentsOf(cKIVOProject& other)
{
    // Drops this project's kept prices. The change count and the noted state are not swapped, so
    // the caller has to settle them, as Load does with MarkUnchanged. Pointers to records taken
    // before the call now lead into `other`.
    ++m_revision;
    std::swap(m_deliveryAddressNo, other.m_deliveryAddressNo);
    std::swap(m_deliveryCond, other.m_deliveryCond);
    std::swap(m_flags, other.m_flags);
    std::swap(m_fileName, other.m_fileName);
    std::swap(m_caption, other.m_caption);
    std::swap(m_comment, other.m_comment);
    std::swap(m_printComment, other.m_printComment);
    std::swap(m_contact, other.m_contact);
    std::swap(m_objectAddress, other.m_objectAddress);
    std::swap(m_principal, other.m_principal);
    std::swap(m_objectZipCode, other.m_objectZipCode);
    std::swap(m_objectLocation, other.m_objectLocation);
    std::swap(m_mail, other.m_mail);
    std::swap(m_phoneNo, other.m_phoneNo);
    std::swap(m_faxNo, other.m_faxNo);
    std::swap(m_quoteNo, other.m_quoteNo);
    std::swap(m_purchaseOrderDate, other.m_purchaseOrderDate);
    std::swap(m_deliveryDate, other.m_deliveryDate);
    std::swap(m_startOfConstruction, other.m_startOfConstruction);
    std::swap(m_endOfConstruction, other.m_endOfConstruction);
    std::swap(m_clientAddress, other.m_clientAddress);
    std::swap(m_invoiceAddress, other.m_invoiceAddress);
    std::swap(m_deliveryAddress, other.m_deliveryAddress);
    std::swap(m_discounts, other.m_discounts);
    std::swap(m_rek, other.m_rek);
    std::swap(m_elements, other.m_elements);
    std::swap(m_offerData, other.m_offerData);
    std::swap(m_charges, other.m_charges);
}

bool cKIVOProject::Load(const QString& fileName)
{
    // Everything is read into a separate project, so a failed load leaves the open one as it was.
    cKIVOProject fresh;
    fresh.ClearElements();
    bool loaded = false;
    const cKIVOFileLoadCmd command(&fresh);
    {
        // The command stands outside this block, because its list of positions is still read after
        // the loader has ended.
        cXMLFileLoader loader(&command);
        loaded = loader.LoadObject(&fresh, fileName);
    }
    if (!loaded)
        return false;
    // Set on the fresh project, so that the name comes over with the rest in the swap.
    fresh.m_fileName = fileName;
    TakeContentsOf(fresh);
    // What is shown now is what the file holds.
    MarkUnchanged();
    // Comes last, when the project is already complete, so the message describes what the user
    // sees. Positions 2 and 5 are shown as "2, 5".
    if (!command.NotRecalculated().empty()) {
        QStringList positions;
        for (const int position : command.NotRecalculated())
            positions.append(QString::number(position));
        ShowWarningByIdParam(textid::ModelsGone, positions.join(QStringLiteral(", ")));
    }
    return true;
}

void cKIVOProject::Save()
{
    const cKIVOFileSaveCmd command(this);
    cXMLFileSaver saver(&command);
    // If this throws, the lines below are skipped: the save is not counted and the project stays
    // changed.
    saver.SaveObject(this, m_fileName);
    ++m_saves;
    MarkUnchanged();
}

void cKIVOProject::SaveAs(QWidget* owner)
{
    // Without a chooser there is no way to ask for a name, so nothing is saved.
    if (!Chooser())
        return;
    const QString shortName = GetShortFileName();
    // A named project is saved again beside itself, a new one in the projects folder.
    const QString folder = shortName.isEmpty() ? cHKProgOptions().GetProjectPath() : QFileInfo(m_fileName).absolutePath();
    QString chosen = Chooser()(owner, GetTextById(textid::ProjectFileFilter), folder, shortName);
    // An empty answer means the user cancelled; name and file stay as they are.
    if (chosen.isEmpty())
        return;
    // Only a name without a suffix is completed: "plan" becomes "plan.KIVO", "plan.xml" stays.
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".KIVO");
    // The former name stays when the save under the new one fails.
    const QString former = m_fileName;
    // Has to be set before the call, because Save writes to m_fileName.
    m_fileName = chosen;
    try {
        Save();
    } catch (...) {
        m_fileName = former;
        throw;
    }
}

namespace {

// A clone carries no relation; an edited copy must, so that what links to it links to the record.
std::unique_ptr<cHKProgProjectElement> WholeCopyOf(const cHKProgProjectElement& record)
{
    std::unique_ptr<cHKProgProjectElement> copy = record.Clone();
    copy->SetRelation(record.GetRelation());
    return copy;
}

} // namespace

// The record is held by reference and must outlive this object. Until Apply or KeepConditions is
// called, changes to the copy do not reach it.
cRecordEdit::cRecordEdit(cKIVOProject* project, cHKProgProjectElement& record)
    : m_project(project), m_record(record), m_copy(WholeCopyOf(record))
{
}

cRecordEdit::~cRecordEdit() = default;

void cRecordEdit::Apply()
{
    // A record in the project's list is changed through the project, so that the list counts it.
    // Without a project, or for a record not yet in the list, only the contents are swapped.
    if (m_project && m_project->IndexOf(&m_record) >= 0)
        m_project->ApplyEdit(m_record, *m_copy);
    else
        m_record.SwapContents(*m_copy);
    // After the swap the copy holds the former contents. Without this step a second Apply would
    // bring them back.
    Reload();
}

void cRecordEdit::WithCopyInRecord(const std::function<void()>& show)
{
    // Lets `show` see the edited values in the record itself, at its own address and with its
    // place in the list. The second swap undoes the first, also when `show` throws, and no change
    // is counted.
    m_record.SwapContents(*m_copy);
    try {
        show();
    } catch (...) {
        m_record.SwapContents(*m_copy);
        throw;
    }
    m_record.SwapContents(*m_copy);
}

void cRecordEdit::KeepConditions()
{
    // Takes over only discounts and quantity and leaves the rest of the record alone, unlike
    // Apply.
    m_record.SetDiscounts(m_copy->GetDiscounts());
    m_record.SetQuantity(m_copy->GetQuantity());
}

void cRecordEdit::Reload()
{
    std::unique_ptr<cHKProgProjectElement> now = WholeCopyOf(m_record);
    // Contents are swapped instead of replacing m_copy, so a pointer to the copy stays good. The
    // former contents go with `now`.
    m_copy->SwapContents(*now);
}
