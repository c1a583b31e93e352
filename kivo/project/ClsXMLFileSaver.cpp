/*
 * Writes a project or a settings profile as indented XML through one shared cXMLExport, in the
 * layout cXMLFileLoader reads back. SaveObject and SaveProfile set the file name and kind first,
 * because OpenFile takes the file type, the version and the wording of an error from them.
 * OpenFile leaves the root and the Data block open, the content goes between, and CloseFile ends
 * both and reports a failed write. For a project the load-side counterpart is a command: it
 * receives the saver, whose visit methods write one Record apiece, numbered by a shared counter.
 * Data records go out through the field table the loader walks too.
 */
#include "kivo/project/ClsXMLFileSaver.h"

#include "kivo/common/TextIds.h"
#include "kivo/common/ClsAdresse.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/common/ClsWaehrung.h"
#include "kivo/common/ClsXMLWriter.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/settings/ClsHKProgUser.h"
#include "kivo/common/settings/ClsTempInfo.h"
#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "kivo/project/DataRecordFields.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cmath>
#include <cstdio>

namespace {

using datarecordfields::At;
using datarecordfields::Kind;

// The tag goes out as bare markup, so it must be a plain element name. An opening tag with an
// attribute, such as that of a Record, is written by hand with its own IncIndent, and CloseBlock
// then ends it by name alone.
void OpenBlock(cXMLExport& writer, const QString& tag)
{
    writer.WriteLine(u'<' + tag + u'>');
    writer.IncIndent();
}

void CloseBlock(cXMLExport& writer, const QString& tag)
{
    // The indent steps back before the closing tag is written, so that the tag lines up with its
    // opening one.
    writer.DecIndent();
    writer.WriteLine(QStringLiteral("</") + tag + u'>');
}

// An amount means nothing without its type, so the two elements go out as a pair. The third value
// a cDiscount is built with is not kept in the file; the loader passes 0 for it when it rebuilds
// an execution's surcharge.
void WriteDiscount(cXMLExport& writer, QAnyStringView valueTag, QAnyStringView typeTag, const cDiscount& discount)
{
    writer.WriteFloat(valueTag, discount.GetValue(), 5);
    writer.WriteInt(typeTag, discount.GetType());
}

// Why the file could not be written, from the system's error number: empty when the number names
// nothing the user can act on.
QString ReasonText(const QString& fileName, int error)
{
    // The absolute path is worked out even for a relative file name, so the message names a folder
    // the user can find.
    const QString folder = QDir::toNativeSeparators(QFileInfo(fileName).absolutePath());
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return GetTextById(textid::DiskFull);
    case EACCES:
    case EPERM:
        // A refused access is told apart by whether the file is there: an existing one is reported
        // as read-only itself, a missing one means that the folder takes no new file.
        if (QFileInfo::exists(fileName))
            return GetTextById(textid::FileReadOnly);
        return GetTextById(textid::FolderReadOnly).replace(QStringLiteral("@1"), folder);
    case EROFS: return GetTextById(textid::FolderReadOnly).replace(QStringLiteral("@1"), folder);
    case ENOENT:
    case ENOTDIR: return GetTextById(textid::FolderMissing).replace(QStringLiteral("@1"), folder);
    default: return QString();
    }
}

// Said in the dialog language, with the file the user looks for, the reason and, for a project,
// the way out: the file under the name stays as it was.

[[noreturn]] void RaiseCannotCreate(const QString& fileName, int error, bool project)
{
    QString text = GetTextById(textid::FileNotCreated) + u'\n' + fileName;
    // An error number without a known reason adds no line here; it then shows in the technical
    // text alone.
    if (const QString reason = ReasonText(fileName, error); !reason.isEmpty())
        text += u'\n' + reason;
    if (project)
        text += u'\n' + GetTextById(textid::TrySaveAs);
    throw eHKProgError(textid::FileNotCreated, QStringLiteral("cXMLFileSaver cannot create file, errno %1").arg(error), text,
                       GetTranslator()->GetText(QStringLiteral("global"), QStringLiteral("MessageTitleError"), false));
}

// Counts whole days from 30 December 1899, the day-number base of OLE and Delphi dates: 1 January
// 1900 gives 2 and 1 January 2000 gives 36526. There is no fraction for the time of day.
double Today()
{
    return double(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
}

// Halves away from zero, as the profile keeps whole degrees.
int WholeDegrees(double value)
{
    // 54.5 becomes 55 and -2.5 becomes -3, where a bare cast to int would give 54 and -2.
    return int(std::round(value));
}

} // namespace

// The command may be null. A profile needs none; a project saved without one gets an empty Data
// block, and SaveObject answers false.
cXMLFileSaver::cXMLFileSaver(const IXMLFileSaveCmd* command)
    : m_writer(std::make_unique<cXMLExport>(false, 1)), m_command(command ? command->Clone() : nullptr)
{
}

cXMLFileSaver::~cXMLFileSaver() = default;

// Needs m_fileName and m_kind set beforehand. It returns with KIVOData and Data still open, so a
// CloseFile has to follow once the content is written.
void cXMLFileSaver::OpenFile()
{
    // A failure to open throws before any element is written. The advice to save under another
    // name is given for projects alone, hence the test for kind 0.
    if (!m_writer->Open(m_fileName))
        RaiseCannotCreate(m_fileName, m_writer->LastError(), m_kind == 0);
    OpenBlock(*m_writer, QStringLiteral("KIVOData"));
    // The loader compares FileType word for word: it takes "object" when loading a project and
    // "profile" when loading a profile, and refuses the file otherwise. Changing a word here makes
    // new files unreadable, and "unknown" is refused by both.
    switch (m_kind) {
    case 0:
        m_writer->WriteText(QStringLiteral("FileType"), QStringLiteral("object"));
        m_writer->WriteFloat(QStringLiteral("FileVersion"), 2.0, 2);
        break;
    case 1:
        m_writer->WriteText(QStringLiteral("FileType"), QStringLiteral("profile"));
        m_writer->WriteFloat(QStringLiteral("FileVersion"), 1.01, 2);
        break;
    default:
        m_writer->WriteText(QStringLiteral("FileType"), QStringLiteral("unknown"));
        m_writer->WriteFloat(QStringLiteral("FileVersion"), 0.0, 2);
        break;
    }
    m_writer->WriteText(QStringLiteral("SaveFileName"), m_fileName);
    m_writer->WriteDate(QStringLiteral("SaveDate"), Today());
    // The file type and version stand beside Data, not in it, since the loader reads them from the
    // root. What follows goes inside Data, where it looks for the header, the record list and the
    // settings.
    OpenBlock(*m_writer, QStringLiteral("Data"));
}

void cXMLFileSaver::CloseFile()
{
    // Ends the blocks in the reverse order of OpenFile, the inner one first. Whatever was opened
    // in between must be closed by now, or the elements would overlap.
    CloseBlock(*m_writer, QStringLiteral("Data"));
    CloseBlock(*m_writer, QStringLiteral("KIVOData"));
    // A file that could not be written to its end never takes the place of the former one; the
    // user hears of it as of a file that could not be created.
    if (!m_writer->Close())
        RaiseCannotCreate(m_fileName, m_writer->LastError(), m_kind == 0);
    // A pasted text may hold a control character, which the file cannot keep: the user hears
    // which ones went, once a save, while the window still shows them.
    if (!m_writer->LeftOutCharacters().isEmpty()) {
        // Each code is padded to four hexadecimal digits and put in capitals: character 1 shows as
        // U+0001 and character 31 as U+001F. Several are joined with commas.
        QStringList codes;
        for (const char32_t c : m_writer->LeftOutCharacters())
            codes << QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
        // Shown after the writer has closed the file successfully, so this is a warning about a
        // finished save and not a failure; the save still returns its normal result.
        cKIVOErrorHandler::GetInstance()->ShowWarning(GetTextById(textid::ControlCharactersSavedWithout)
                                                          .replace(QStringLiteral("@1"), m_fileName)
                                                          .replace(QStringLiteral("@2"), codes.join(QStringLiteral(", "))));
    }
}

// False means that there was no command to write the content, although a file was written all the
// same. A file that cannot be opened or finished is reported by an exception, not by the result.
bool cXMLFileSaver::SaveObject(cHKProgProject* project, const QString& fileName)
{
    m_fileName = fileName;
    m_kind = 0;
    // Starts the record numbers at 0 again, so that a saver used for a second project does not
    // carry on from the first.
    m_counter = 0;
    OpenFile();
    if (m_command) {
        m_command->WriteHeader(project, *m_writer);
        // The list is written even when the project has no records: a loader with a command takes
        // a missing RecordList for a damaged file. It also refuses any element in the list other
        // than Record, so the command may write nothing else directly into it.
        OpenBlock(*m_writer, QStringLiteral("RecordList"));
        m_command->WriteRecords(*this, project, *m_writer);
        CloseBlock(*m_writer, QStringLiteral("RecordList"));
    }
    CloseFile();
    return bool(m_command);
}

// Null options write the values of a default options object. The result is true whenever the
// method returns at all, as failures are thrown.
bool cXMLFileSaver::SaveProfile(cHKProgOptions* options, const QString& fileName)
{
    m_fileName = fileName;
    m_kind = 1;
    // A profile holds everything it writes before the file is opened, so a failing setting leaves
    // no file behind.
    std::unique_ptr<cHKProgOptions> own;
    // The temporary object is owned by `own`, which outlives the reads through `options` below.
    if (!options) {
        own = std::make_unique<cHKProgOptions>();
        options = own.get();
    }
    // A user without an address still gets an Address element, made from an empty cAdresse. Left
    // out, it would make the loader keep whatever address the options already hold.
    const cAdresse* user = options->GetUser()->GetAddress();
    const QString address = user ? user->GetAsLine() : cAdresse().GetAsLine();
    // The currency and both temperature sets are copied by value, so the writing further down no
    // longer goes through the options.
    const cWaehrung currency = *options->GetWaehrung();
    const cTempInfo heating = *options->GetTempInfoHeating();
    const cTempInfo cooling = *options->GetTempInfoCooling();
    const QString projectPath = options->GetProjectPath();
    const bool loadOnStart = options->GetFlags() & cHKProgOptions::FlagLoadProjectOnStart;
    const int language = options->GetDialogSprache()->GetValue();

    OpenFile();
    cXMLExport& w = *m_writer;
    w.WriteText(QStringLiteral("Address"), address);
    w.WriteText(QStringLiteral("ObjectPath"), projectPath);
    w.WriteInt(QStringLiteral("LoadLastObjectOnStart"), loadOnStart ? 1 : 0);
    // The loader reads Language without first asking whether it is there, unlike the address or
    // the currency settings, so it must be in every profile.
    w.WriteInt(QStringLiteral("Language"), language);
    w.WriteText(QStringLiteral("Currency"), currency.GetCurrency());
    // Five decimals matter for a rate: 1.95583 stays exact, while two would leave 1.96.
    w.WriteFloat(QStringLiteral("Rate"), currency.GetExchangeRate(), 5);
    w.WriteInt(QStringLiteral("Format"), currency.GetFormatType());
    w.WriteInt(QStringLiteral("Accuracy"), currency.GetPastComma());
    // The loader takes the cooling temperatures only if FlowTemperature_H is present as well, so
    // the heating values may not be dropped on their own. The three values of a set belong
    // together: finding the flow temperature makes it read the other two without a check.
    w.WriteInt(QStringLiteral("FlowTemperature_H"), WholeDegrees(heating.GetTemperaturVL()));
    w.WriteInt(QStringLiteral("ReturnTemperature_H"), WholeDegrees(heating.GetTemperaturRL()));
    w.WriteInt(QStringLiteral("RoomTemperature_H"), WholeDegrees(heating.GetTemperaturRoom()));
    w.WriteInt(QStringLiteral("FlowTemperature_C"), WholeDegrees(cooling.GetTemperaturVL()));
    w.WriteInt(QStringLiteral("ReturnTemperature_C"), WholeDegrees(cooling.GetTemperaturRL()));
    w.WriteInt(QStringLiteral("RoomTemperature_C"), WholeDegrees(cooling.GetTemperaturRoom()));
    CloseFile();
    return true;
}

// Opens a Record that CloseRecord must end. The tag is written by hand because of its Index
// attribute, and the index is the number of records closed so far in this save.
void cXMLFileSaver::OpenRecord(const QString& type)
{
    m_writer->WriteLine(QStringLiteral("<Record Index=\"%1\">").arg(m_counter));
    m_writer->IncIndent();
    m_writer->WriteText(QStringLiteral("RecordType"), type);
    m_writer->WriteText(QStringLiteral("RecordVersion"), QStringLiteral("1"));
}

void cXMLFileSaver::CloseRecord()
{
    CloseBlock(*m_writer, QStringLiteral("Record"));
    // Counted after the closing tag, so the records of a save are numbered 0, 1, 2 without gaps,
    // whatever their type.
    ++m_counter;
}

namespace {

// Writes what every kind of record has, at record level and ahead of the block with its own data.
void WriteCommon(cXMLExport& w, const cHKProgProjectElement& record)
{
    w.WriteText(QStringLiteral("RoomNo"), record.GetRoomNo());
    w.WriteFloat(QStringLiteral("Quantity"), record.GetQuantity(), 5);
    w.WriteText(QStringLiteral("Comment"), record.GetComment());
    // The element names count from 1 while the list counts from 0: entry 0 becomes ReductionValue1
    // and ReductionType1. All entries are written, including those without an amount. The longest
    // name with any int behind it takes 26 bytes, so the buffers of 32 are enough.
    for (int i = 0; i < cDiscounts::Count(); ++i) {
        char value[32], type[32];
        std::snprintf(value, sizeof value, "ReductionValue%d", i + 1);
        std::snprintf(type, sizeof type, "ReductionType%d", i + 1);
        WriteDiscount(w, QLatin1StringView(value), QLatin1StringView(type), record.GetDiscounts().get(i));
    }
    // A negative ID stands for none and is left out, while 0 is a valid ID. The two are tested
    // separately, so a record may carry one without the other.
    if (const cHKProgEleRelation* relation = record.GetRelation()) {
        if (relation->GetParentID() >= 0)
            w.WriteInt(QStringLiteral("ParentID"), relation->GetParentID());
        if (relation->GetRelationshipID() >= 0)
            w.WriteInt(QStringLiteral("RelationshipID"), relation->GetRelationshipID());
    }
}

// The index starts at 0 for each list and follows the order of the executions, which is also the
// order the loader adds them in.
void WriteExecutions(cXMLExport& w, const cHKProgExecutionList& executions)
{
    OpenBlock(w, QStringLiteral("ExecutionList"));
    int index = 0;
    for (const cHKProgExecution& execution : executions) {
        w.WriteLine(QStringLiteral("<Execution Index=\"%1\">").arg(index++));
        w.IncIndent();
        const cConstructionDispatchKey& key = execution.getKey();
        w.WriteInt(QStringLiteral("Key_1"), key.getHerstellerNr());
        w.WriteInt(QStringLiteral("Key_2"), key.getProdukteGruppeNr());
        w.WriteInt(QStringLiteral("Key_3"), key.getAusfModellGruppeNr());
        // One number stands for the last part of the key; the loader passes it for both of the
        // final two arguments when it rebuilds the key.
        w.WriteInt(QStringLiteral("Key_4"), key.GetKey4());
        // On loading, the key is looked up in the catalogue first. If it is found, the catalogue
        // row counts and only Comment is taken from the file. Caption, the prices, QAbw and
        // FixingGroup are the fallback for a key the catalogue does not have, so they must be
        // written even though they are often not used.
        w.WriteText(QStringLiteral("Caption"), execution.getCaption());
        w.WriteText(QStringLiteral("Comment"), execution.getComment());
        w.WriteFloat(QStringLiteral("PriceFix"), execution.getPriceFix(), 2);
        w.WriteFloat(QStringLiteral("PricePerUnit"), execution.getPricePerUnit(), 2);
        WriteDiscount(w, QStringLiteral("AddPriceValue"), QStringLiteral("AddPriceType"), execution.getAddPrice());
        w.WriteFloat(QStringLiteral("QAbw"), execution.getQAbw(), 2);
        w.WriteInt(QStringLiteral("FixingGroup"), execution.getFixingGroup());
        CloseBlock(w, QStringLiteral("Execution"));
    }
    CloseBlock(w, QStringLiteral("ExecutionList"));
}

} // namespace

// The table gives the name, place and kind of each field, and the loader's ReadDataRecord goes
// through the same table. A field of a known kind is therefore added in the table alone, but a new
// kind needs a case in both switches. The kind must match the member's real type, because At reads
// the record's memory as that type.
void cXMLFileSaver::WriteDataRecord(cXMLExport& w, const cHKDataRecord& record)
{
    for (const datarecordfields::Field& field : datarecordfields::kFields) {
        const QLatin1StringView tag(field.name);
        switch (field.kind) {
        case Kind::U16: w.WriteInt(tag, At<std::uint16_t>(record, field)); break;
        // A value of -1 is written as 65535. The loader accepts that spelling as well as -1 and
        // stores the same sixteen bits, so the field reads as -1 again.
        case Kind::I16:
            // Sixteen-bit fields are kept unsigned.
            w.WriteInt(tag, std::uint16_t(At<std::int16_t>(record, field)));
            break;
        case Kind::I32: w.WriteInt(tag, At<std::int32_t>(record, field)); break;
        case Kind::U32: w.WriteInt(tag, At<std::uint32_t>(record, field)); break;
        case Kind::Bool: w.WriteInt(tag, At<bool>(record, field) ? 1 : 0); break;
        // Prices keep two decimals and the other floating-point fields five; finer digits do not
        // survive a save and a load.
        case Kind::Price: w.WriteFloat(tag, At<double>(record, field), 2); break;
        case Kind::Double:
        case Kind::CoolingExponent: w.WriteFloat(tag, At<double>(record, field), 5); break;
        case Kind::MakeText: w.WriteText(tag, RecordText(record.MakeText)); break;
        case Kind::ModelText: w.WriteText(tag, RecordText(record.ModelText)); break;
        case Kind::ArticleNo: w.WriteText(tag, RecordText(record.ArticleNo)); break;
        }
    }
}

// Shared by radiators, ceiling panels and free articles. The names are the first four of the
// loader's kColourNames, in the same order.
void cXMLFileSaver::WriteMainColor(cXMLExport& w, const cHKFarbe& colour)
{
    w.WriteText(QStringLiteral("MainColor"), colour.GetCode());
    w.WriteInt(QStringLiteral("MainColorFlags"), colour.GetFlags());
    WriteDiscount(w, QStringLiteral("ColorAddPrice"), QStringLiteral("ColorAddPriceType"), colour.GetAddPrice());
}

// The code and the surcharge go beside AccessionList, not into it, because the loader's
// ReadConnection is given the list alone and picks out its Accession elements. A connection
// without entries still writes an empty list.
void cXMLFileSaver::WriteConnection(cXMLExport& w, const cAnschlussDef& connection)
{
    w.WriteText(QStringLiteral("AccessionCode"), connection.GetCode());
    WriteDiscount(w, QStringLiteral("AccessionAddPrice"), QStringLiteral("AccessionAddPriceType"), connection.GetAddPrice());
    OpenBlock(w, QStringLiteral("AccessionList"));
    for (int i = 0; i < connection.Count(); ++i) {
        w.WriteLine(QStringLiteral("<Accession Index=\"%1\">").arg(i));
        w.IncIndent();
        w.WriteInt(QStringLiteral("Position"), connection.Get(i).GetPosition());
        w.WriteInt(QStringLiteral("Type"), connection.Get(i).GetTyp());
        w.WriteInt(QStringLiteral("Dimension"), connection.Get(i).GetDimension());
        CloseBlock(w, QStringLiteral("Accession"));
    }
    CloseBlock(w, QStringLiteral("AccessionList"));
}

// Handles an element that has no record kind of its own here: the common fields are kept under the
// type "unknown", without a data block. It takes a record number like the others.
void cXMLFileSaver::visitElement(cHKProgProjectElement& record)
{
    OpenRecord(QStringLiteral("unknown"));
    WriteCommon(*m_writer, record);
    CloseRecord();
}

void cXMLFileSaver::visitRad(cHKProgPrjEleRad& record)
{
    cXMLExport& w = *m_writer;
    OpenRecord(QStringLiteral("Radiator"));
    WriteCommon(w, record);
    cHKProgRadData& data = record.GetRadData();
    const cHKDataRecord& calc = data.GetCalcData();
    // The model text is written at record level too, although the data block below carries it
    // again as a field.
    w.WriteText(QStringLiteral("Text"), RecordText(calc.ModelText));
    OpenBlock(w, QStringLiteral("RadiatorData"));
    WriteDataRecord(w, calc);
    w.WriteFloat(QStringLiteral("RoomTemperatureHeat"), data.GetRoomTemperatureHeat(), 5);
    w.WriteFloat(QStringLiteral("RoomTemperatureCool"), data.GetRoomTemperatureCool(), 5);
    w.WriteInt(QStringLiteral("Flags"), data.GetFlags());
    // A colour the radiator does not have is left out altogether, not written as an empty one.
    if (const cHKFarbe* colour = data.PeekMainColor())
        WriteMainColor(w, *colour);
    if (const cHKFarbe* colour = data.PeekSecondColor()) {
        w.WriteText(QStringLiteral("SecondColor"), colour->GetCode());
        w.WriteInt(QStringLiteral("SecondColorFlags"), colour->GetFlags());
        WriteDiscount(w, QStringLiteral("ColorAddPrice2"), QStringLiteral("ColorAddPriceType2"), colour->GetAddPrice());
    }
    w.WriteInt(QStringLiteral("Fixation"), 0);
    if (const cAnschlussDef* connection = data.PeekConnection())
        WriteConnection(w, *connection);
    // An empty list needs no element: the loader's ReadExecutions sets an empty list when
    // ExecutionList is missing, so the result is the same.
    if (const cHKProgExecutionList* executions = data.PeekExecutions(); executions && !executions->empty())
        WriteExecutions(w, *executions);
    // The cooling record goes into a block of its own (which older files carry too), so that a
    // radiator that cools keeps its cooling data; one that only cools is marked, so that it does
    // not come back as a heating radiator.
    if (const cHKDataRecord* cooling = data.PeekCoolingData()) {
        if (!data.HasHeatingData())
            w.WriteInt(QStringLiteral("CoolingOnly"), 1);
        // The block repeats the element names of the record around it. The extra level keeps the
        // two apart, as a data block is read from its own children.
        OpenBlock(w, QStringLiteral("Cooling"));
        WriteDataRecord(w, *cooling);
        CloseBlock(w, QStringLiteral("Cooling"));
    }
    CloseBlock(w, QStringLiteral("RadiatorData"));
    CloseRecord();
}

// Unlike a radiator, a ceiling panel writes its heating and cooling records every time, so it
// needs no CoolingOnly mark. It has no second colour, and its Flags are a constant 0.
void cXMLFileSaver::visitDSP(cHKProgPrjEleDSP& record)
{
    cXMLExport& w = *m_writer;
    OpenRecord(QStringLiteral("RadiantCeilingPanel"));
    WriteCommon(w, record);
    cHKProgDSPData& data = record.GetDSPData();
    const cHKDataRecord& heating = data.GetHeatingData();
    w.WriteText(QStringLiteral("Text"), RecordText(heating.ModelText));
    OpenBlock(w, QStringLiteral("RadiantCeilingPanelData"));
    WriteDataRecord(w, heating);
    w.WriteFloat(QStringLiteral("RoomTemperatureHeat"), data.GetRoomTemperatureHeat(), 5);
    w.WriteFloat(QStringLiteral("RoomTemperatureCool"), data.GetRoomTemperatureCool(), 5);
    w.WriteInt(QStringLiteral("Flags"), 0);
    if (const cHKFarbe* colour = data.PeekColor())
        WriteMainColor(w, *colour);
    OpenBlock(w, QStringLiteral("Cooling"));
    WriteDataRecord(w, data.GetCoolingData());
    CloseBlock(w, QStringLiteral("Cooling"));
    CloseBlock(w, QStringLiteral("RadiantCeilingPanelData"));
    CloseRecord();
}

void cXMLFileSaver::visitAcc(cHKProgPrjEleAcc& record)
{
    cXMLExport& w = *m_writer;
    OpenRecord(QStringLiteral("Accessory"));
    WriteCommon(w, record);
    cHKProgAccData& data = record.GetAccData();
    w.WriteText(QStringLiteral("Text"), data.GetText());
    OpenBlock(w, QStringLiteral("AccessoryData"));
    w.WriteInt(QStringLiteral("MaterialNo"), data.GetMaterialNo());
    w.WriteText(QStringLiteral("ArtNo"), data.GetArtNo());
    // The article's own price, whatever its surcharge: the reader takes Price as the article
    // price and the surcharge beside it, so writing the priced unit price would apply an amount
    // twice, and a placeholder for a factor would lose the price.
    w.WriteFloat(QStringLiteral("Price"), data.GetPrice(), 5);
    // Without a surcharge an amount of 0 with type 1 is written, so both elements are present in
    // every accessory.
    if (const cDiscount* surcharge = data.GetAddPrice())
        WriteDiscount(w, QStringLiteral("AddPriceValue"), QStringLiteral("AddPriceType"), *surcharge);
    else
        WriteDiscount(w, QStringLiteral("AddPriceValue"), QStringLiteral("AddPriceType"), cDiscount(0.0, 1, 0));
    CloseBlock(w, QStringLiteral("AccessoryData"));
    CloseRecord();
}

void cXMLFileSaver::visitCustom(cHKProgPrjEleCustom& record)
{
    cXMLExport& w = *m_writer;
    OpenRecord(QStringLiteral("Custom"));
    WriteCommon(w, record);
    cHKProgCustomData& data = record.GetCustomData();
    w.WriteText(QStringLiteral("Text"), data.GetText());
    OpenBlock(w, QStringLiteral("CustomData"));
    // The text stands both at record level and inside the block, so the two must be written from
    // the same value.
    w.WriteText(QStringLiteral("Text"), data.GetText());
    WriteMainColor(w, data.GetColor());
    // The surcharge has element names of its own here, different from an accessory's AddPriceValue
    // and AddPriceType, and is left out when there is none.
    if (const cDiscount* surcharge = data.GetAddPrice())
        WriteDiscount(w, QStringLiteral("AdditionalPriceValue"), QStringLiteral("AdditionalPriceType"), *surcharge);
    if (const cAnschlussDef* connection = data.GetConnection())
        WriteConnection(w, *connection);
    // The price is called PriceFix and keeps two decimals, whereas an accessory's Price keeps
    // five.
    w.WriteFloat(QStringLiteral("PriceFix"), data.GetPrice(), 2);
    CloseBlock(w, QStringLiteral("CustomData"));
    CloseRecord();
}
