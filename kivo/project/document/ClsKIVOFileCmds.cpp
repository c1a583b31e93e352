/*
 * Carries a project's header and records to and from the XML file. Saving writes the header
 * element by element and leaves the records to a visitor. Loading depends on order: CheckVersion
 * sets m_outdated, which ReadRecord hands to the record reader, so it has to run before the first
 * record. ReadHeader goes through the project's setters and replaces what the file lacks by
 * neutral, standard or current values. Element names are plain literals on both sides, so a name
 * changed in WriteHeader must be changed in ReadHeader too.
 */
#include "kivo/project/document/ClsKIVOFileCmds.h"

#include "kivo/common/ClsAdresse.h"
#include "kivo/common/ClsXMLWriter.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/settings/ClsAngebotData.h"
#include "kivo/database/ClsDatabase.h"
#include "kivo/pricing/ClsPrjDiscountData.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsXMLRecordReader.h"
#include "kivo/project/document/ClsKIVOProject.h"

#include <QDate>
#include <QLocale>
#include <cmath>
#include <optional>

namespace {

constexpr double kMissing = XMLNotFound;

bool IsMissing(double value)
{
    // The marker arrives as a double, so it is compared with a tolerance instead of exactly.
    return std::fabs(value - kMissing) < 0.0001;
}

// Whole days since 30 December 1899, so the following day gives 1. An invalid date gives 0.
double DayNumber(const QDate& date)
{
    return date.isValid() ? double(QDate(1899, 12, 30).daysTo(date)) : 0.0;
}

// The form the writer uses comes first, so a file reads the same whatever the user's region;
// then the user's own short form.
std::optional<QDate> DateOfFileText(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Only the first ten characters are tried, so a time of day behind the date does no harm. The
    // second attempt gets the whole text, because a regional short form can have another length.
    QDate date = QDate::fromString(trimmed.left(10), QStringLiteral("dd.MM.yyyy"));
    if (!date.isValid())
        date = QLocale().toDate(trimmed, QLocale::ShortFormat);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// Positions 0 and 1 become the elements ending in 1 and 2. An inactive position is written with
// the neutral factor 1.00000; its real factor is not lost, because WriteHeader also puts it into
// ReductionGlobal2 or ReductionGlobal3.
void WriteReductionPerPosition(cXMLExport& writer, int position, const cPrjDiscountData& discounts)
{
    const QString tag = QStringLiteral("ReductionPerPosition") + QString::number(position + 1);
    if (discounts.IsActivated(position))
        writer.WriteLine(u'<' + tag + QStringLiteral(" Activated=\"true\">")
                         + cXMLExport::FormatFloat(discounts.GetReduction(position), 5) + QStringLiteral("</") + tag + u'>');
    else
        writer.WriteLine(u'<' + tag + QStringLiteral(" Activated=\"false\">1.00000</") + tag + u'>');
}

QString AddressLine(const cAdresse* address)
{
    // A missing address yields the line of a default one, the very line AddressOfLine recognises
    // as none.
    return address ? address->GetAsLine() : cAdresse().GetAsLine();
}

// An address the project did not hold is written as an empty one; it comes back as none, so a
// project without its own invoice or delivery address keeps it so.
std::unique_ptr<cAdresse> AddressOfLine(const QString& line)
{
    // Both an empty text and the line AddressLine writes for a missing address count as none.
    if (line.isEmpty() || line == cAdresse().GetAsLine())
        return nullptr;
    return std::make_unique<cAdresse>(line);
}

} // namespace

bool cKIVOFileSaveCmd::WriteHeader(cHKProgProject* project, cXMLExport& w)
{
    if (project != m_project || !m_project)
        return false;
    cKIVOProject& p = *m_project;
    w.WriteText(QStringLiteral("Caption"), p.GetCaption());
    w.WriteText(QStringLiteral("Comment"), p.GetComment());
    w.WriteText(QStringLiteral("PrintComment"), p.GetPrintComment());
    w.WriteText(QStringLiteral("Principal"), p.GetPrincipal());
    w.WriteText(QStringLiteral("Contact"), p.GetContact());
    w.WriteText(QStringLiteral("objectaddress"), p.GetObjectAddress());
    w.WriteText(QStringLiteral("objectzipcode"), p.GetObjectZipCode());
    w.WriteText(QStringLiteral("objectlocation"), p.GetObjectLocation());
    w.WriteText(QStringLiteral("Mail"), p.GetMail());
    w.WriteText(QStringLiteral("PhoneNo"), p.GetPhoneNo());
    w.WriteText(QStringLiteral("FaxNo"), p.GetFaxNo());
    w.WriteInt(QStringLiteral("DeliveryAdressNo"), p.GetDeliveryAdressNo());
    w.WriteText(QStringLiteral("quoteno"), p.GetQuoteNo());
    w.WriteInt(QStringLiteral("Flags"), p.GetFlags());
    const cPrjDiscountData& discounts = p.GetDiscountData();
    // The numbering is shifted: ReductionGlobal is the base factor, ReductionGlobal2 belongs to
    // position 0 and ReductionGlobal3 to position 1. ReadHeader undoes the same shift.
    w.WriteFloat(QStringLiteral("ReductionGlobal"), discounts.GetReductionGlobal(), 5);
    w.WriteFloat(QStringLiteral("ReductionGlobal2"), discounts.GetReduction(0), 5);
    w.WriteFloat(QStringLiteral("ReductionGlobal3"), discounts.GetReduction(1), 5);
    WriteReductionPerPosition(w, 0, discounts);
    WriteReductionPerPosition(w, 1, discounts);
    w.WriteText(QStringLiteral("Client"), AddressLine(p.GetClientAddress()));
    w.WriteText(QStringLiteral("Invoice"), AddressLine(p.GetInvoiceAddress()));
    w.WriteText(QStringLiteral("Delivery"), AddressLine(p.GetDeliveryAddress()));
    w.WriteDate(QStringLiteral("PurchaseOrderDate"), DayNumber(p.GetPurchaseOrderDate()));
    w.WriteDate(QStringLiteral("DeliveryDate"), DayNumber(p.GetDeliveryDate()));
    // The spelling of this and the next element is part of the file format; ReadHeader looks for
    // exactly these names.
    w.WriteDate(QStringLiteral("StartOfConstrucion"), DayNumber(p.GetStartOfConstruction()));
    w.WriteDate(QStringLiteral("EndOfConstrucion"), DayNumber(p.GetEndOfConstruction()));

    const cDeliveryCond& delivery = p.GetDeliveryCond();
    w.WriteLine(QStringLiteral("<DeliveryCondition>"));
    // Indents are paired by hand, so a return between IncIndent and DecIndent would leave all that
    // follows indented too far.
    w.IncIndent();
    w.WriteText(QStringLiteral("DeliveryKind"), delivery.GetKind());
    w.WriteText(QStringLiteral("DeliveryAddFeeText"), delivery.GetFeeText());
    w.WriteFloat(QStringLiteral("DeliveryAddFee"), delivery.GetFee().GetValue(), 5);
    w.DecIndent();
    w.WriteLine(QStringLiteral("</DeliveryCondition>"));

    // The offer's own terms as the offer dialog set them; the two percentages are kept as the
    // factors the project holds.
    const cAngebotData& offer = p.GetOfferData();
    w.WriteLine(QStringLiteral("<OfferData>"));
    w.IncIndent();
    w.WriteFloat(QStringLiteral("WorkTime"), offer.GetWorkTime(), 5);
    w.WriteFloat(QStringLiteral("WorkPrice"), offer.GetWorkPrice(), 5);
    w.WriteFloat(QStringLiteral("SurchargePercentage"), offer.GetSurcharge(), 5);
    w.WriteFloat(QStringLiteral("MarginPercentage"), offer.GetMargin(), 5);
    w.WriteText(QStringLiteral("SurchargeDescription"), offer.GetSurchargeDescr());
    w.WriteFloat(QStringLiteral("OfferMaterialReduction"), offer.GetMaterialReduction(), 5);
    w.WriteFloat(QStringLiteral("OfferWorkTimeReduction"), offer.GetWorkTimeReduction(), 5);
    w.DecIndent();
    w.WriteLine(QStringLiteral("</OfferData>"));
    return true;
}

bool cKIVOFileSaveCmd::WriteRecords(cHKProgEleVisitor& visitor, cHKProgProject* project, cXMLExport&)
{
    if (project != m_project || !m_project)
        return false;
    // The visitor does the writing while it walks the list, which is why the writer passed in
    // stays unnamed.
    visitor.VisitAll(&m_project->GetElements());
    return true;
}

bool cKIVOFileLoadCmd::IsOutdated(const QString& fileVersion, const QString& saveDate, const QString& validity)
{
    // The first file version is outdated whatever its dates say, so they are not even parsed.
    if (fileVersion == QStringLiteral("1.00"))
        return true;
    const std::optional<QDate> saved = DateOfFileText(saveDate);
    const std::optional<QDate> valid = DateOfFileText(validity);
    // Strictly earlier: a file saved on the very day the database became valid is not outdated.
    return !saved || !valid || *saved < *valid;
}

bool cKIVOFileLoadCmd::CheckVersion(const cXMLNode& root, cHKProgProject*, cXMLFileLoader& loader)
{
    const cXMLImport& in = loader.Import();
    const QString version = in.ReadText(root, QStringLiteral("FileVersion"));
    // Without a product database there is nothing to recalculate against.
    cHKDatabase* database = cHKDatabase::GetInstance();
    if (!database) {
        // Only the version can be judged here. A true already set is kept; nothing in CheckVersion
        // sets the flag back to false.
        m_outdated = m_outdated || version == QStringLiteral("1.00");
        return true;
    }
    // An exception while the dates are fetched does not stop the loading. The file counts as
    // outdated and is read on.
    try {
        if (IsOutdated(version, in.ReadText(root, QStringLiteral("SaveDate")), database->getValidityDate()))
            m_outdated = true;
    } catch (...) {
        m_outdated = true;
    }
    return true;
}

bool cKIVOFileLoadCmd::ReadHeader(const cXMLNode& data, cHKProgProject* project, cXMLFileLoader& loader)
{
    if (project != m_project || !m_project)
        return false;
    cKIVOProject& p = *m_project;
    const cXMLImport& in = loader.Import();
    // Captures by reference and is used only within this call, as are the other helpers below.
    const auto text = [&](const char* tag) { return in.ReadText(data, QString::fromLatin1(tag)); };
    p.SetCaption(text("Caption"));
    p.SetComment(text("Comment"));
    p.SetPrintComment(text("PrintComment"));
    p.SetPrincipal(text("Principal"));
    p.SetContact(text("Contact"));
    p.SetObjectAddress(text("objectaddress"));
    p.SetObjectZipCode(text("objectzipcode"));
    p.SetObjectLocation(text("objectlocation"));
    p.SetMail(text("Mail"));
    p.SetPhoneNo(text("PhoneNo"));
    p.SetFaxNo(text("FaxNo"));
    p.SetQuoteNo(text("quoteno"));
    // What the file lacks keeps the value of a new project.
    if (const int number = in.ReadInt(data, QStringLiteral("DeliveryAdressNo")); number != XMLNotFound)
        p.SetDeliveryAdressNo(number);
    // Zero is a real value here and is taken over; only the marker for a missing number leaves the
    // flags alone.
    if (const int flags = in.ReadInt(data, QStringLiteral("Flags")); flags != XMLNotFound)
        p.SetFlags(flags);

    double factors[2];
    bool activated[2];
    // Each position has two sources. The factor comes from ReductionGlobal2 or ReductionGlobal3
    // first, and an active position then replaces it by the value of its own element. With 0.95 in
    // ReductionGlobal2 and 0.90 in ReductionPerPosition1, the result is 0.90 if active and 0.95 if
    // not.
    for (int k = 0; k < 2; ++k) {
        const QString perPosition = QStringLiteral("ReductionPerPosition") + QString::number(k + 1);
        const cXMLAttribute flag = in.FindAttributeNode(in.FindChildNode(data, perPosition), QStringLiteral("Activated"));
        // Only the exact text "true" activates a position; another spelling or a missing attribute
        // leaves it inactive.
        activated[k] = flag && flag.Text() == QStringLiteral("true");
        factors[k] = in.ReadFloat(data, k == 0 ? QStringLiteral("ReductionGlobal2") : QStringLiteral("ReductionGlobal3"));
        // The neutral factor is set before the active case is looked at, so an inactive position
        // without a stored factor changes no price.
        if (IsMissing(factors[k]))
            factors[k] = 1.0;
        if (activated[k])
            factors[k] = in.ReadFloat(data, perPosition);
    }
    // Like the two position factors, a missing base factor changes no price.
    double base = in.ReadFloat(data, QStringLiteral("ReductionGlobal"));
    if (IsMissing(base))
        base = 1.0;
    p.SetDiscountData(cPrjDiscountData(base, factors[0], factors[1], activated[0], activated[1]));

    // The client becomes an empty address when the file has none, whereas the invoice and delivery
    // addresses become null.
    const std::unique_ptr<cAdresse> client = AddressOfLine(text("Client"));
    const cAdresse empty;
    p.SetClientAddress(client ? client.get() : &empty);
    // The setter clones what it gets, so the temporary address may end with this statement.
    p.SetInvoiceAddress(AddressOfLine(text("Invoice")).get());
    p.SetDeliveryAddress(AddressOfLine(text("Delivery")).get());

    // A date the file lacks keeps the new project's; one that is there must be a date.
    const auto date = [&](const char* tag, void (cKIVOProject::*setDate)(const QDate&)) {
        const QString name = QString::fromLatin1(tag);
        // The element is looked up before its text is read, because an absent date is allowed and
        // an unreadable one is an error.
        if (!in.FindChildNode(data, name))
            return;
        const QString value = in.ReadText(data, name);
        std::optional<QDate> day = DateOfFileText(value);
        // A second, more general conversion for texts that match neither the file's form nor the
        // user's short form. Its time of day is dropped.
        if (!day) {
            QDateTime converted;
            if (TryTextToDateTime(value, converted))
                day = converted.date();
        }
        // The dereference below relies on RaiseFileError leaving by exception. The message names
        // the element, so the user can find the spot in the file.
        if (!day)
            loader.RaiseFileError(QStringLiteral("cKIVOFileLoadCmd::ReadHeader failed: ") + name,
                                  QStringLiteral(" enthält im Element \"") + name
                                      + QStringLiteral("\" kein gültiges Datum. Datei kann nicht gelesen werden!"));
        (p.*setDate)(*day);
    };
    date("StartOfConstrucion", &cKIVOProject::SetStartOfConstruction);
    date("EndOfConstrucion", &cKIVOProject::SetEndOfConstruction);
    date("DeliveryDate", &cKIVOProject::SetDeliveryDate);
    date("PurchaseOrderDate", &cKIVOProject::SetPurchaseOrderDate);

    // A value the blocks lack is the user's standard, as for a project without the block.
    const cAngebotData standard;
    // A stored 0 is kept as 0; the fallback steps in only for a missing number.
    const auto number = [&](const cXMLNode& block, const char* tag, double fallback) {
        const double value = in.ReadFloat(block, QString::fromLatin1(tag));
        return IsMissing(value) ? fallback : value;
    };
    // Tests for the element and not for an empty text, so a description the user cleared stays
    // empty instead of turning back into the standard one.
    const auto textOr = [&](const cXMLNode& block, const char* tag, const QString& fallback) {
        const QString name = QString::fromLatin1(tag);
        return in.FindChildNode(block, name) ? in.ReadText(block, name) : fallback;
    };
    if (const cXMLNode offer = in.FindChildNode(data, QStringLiteral("OfferData"))) {
        // The arguments follow the constructor's order. Most are plain doubles, so the compiler
        // would not notice two of them being swapped.
        p.SetOfferData(cAngebotData(number(offer, "WorkTime", standard.GetWorkTime()),
                                    number(offer, "WorkPrice", standard.GetWorkPrice()),
                                    number(offer, "SurchargePercentage", standard.GetSurcharge()),
                                    number(offer, "MarginPercentage", standard.GetMargin()),
                                    textOr(offer, "SurchargeDescription", standard.GetSurchargeDescr()),
                                    number(offer, "OfferMaterialReduction", standard.GetMaterialReduction()),
                                    number(offer, "OfferWorkTimeReduction", standard.GetWorkTimeReduction())));
    } else {
        p.SetOfferData(standard);
    }

    // The condition the project was saved with; a file without it keeps the new project's.
    if (const cXMLNode delivery = in.FindChildNode(data, QStringLiteral("DeliveryCondition"))) {
        const cDeliveryCond& current = p.GetDeliveryCond();
        // The new condition is complete, fallbacks included, before SetDeliveryCond puts it in
        // place of the current one.
        p.SetDeliveryCond(cDeliveryCond(textOr(delivery, "DeliveryKind", current.GetKind()),
                                        textOr(delivery, "DeliveryAddFeeText", current.GetFeeText()),
                                        number(delivery, "DeliveryAddFee", current.GetFee().GetValue())));
    }
    return true;
}

std::unique_ptr<IXMLFileLoadCmd> cKIVOFileLoadCmd::Clone() const
{
    // The outdated flag is not handed on: a clone starts with false and gets its own answer from
    // CheckVersion. Sharing the list lets the command that the caller kept see the positions a
    // clone has noted.
    auto clone = std::make_unique<cKIVOFileLoadCmd>(m_project);
    clone->m_notRecalculated = m_notRecalculated;
    return clone;
}

bool cKIVOFileLoadCmd::ReadRecord(const cXMLNode& record, cHKProgProject* project, cXMLFileLoader& loader)
{
    if (project != m_project || !m_project)
        return false;
    // A fresh reader for each record, so that ModelGone speaks of this record alone.
    const cXMLRecordReader reader(loader, m_outdated);
    // A record of an unknown kind is passed over and still answered with true. It takes no
    // position, so the records after it move up by one.
    if (std::unique_ptr<cHKProgProjectElement> read = reader.ReadRecord(record)) {
        m_project->AddElement(std::move(read));
        // Must follow AddElement: the count then equals the new record's position from 1, so the
        // third record is noted as 3.
        if (reader.ModelGone())
            m_notRecalculated->push_back(m_project->GetCount());
    }
    return true;
}
