#pragma once
// Save and load commands over a bare record list, for the tests of the file machinery and its
// fuzz target (the project's own commands work on the project), and the fixtures of older files.

#include "kivo/project/ClsHKPrgPrjEleLst.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsXMLFileLoader.h"
#include "kivo/project/ClsXMLFileSaver.h"
#include "kivo/project/ClsXMLRecordReader.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QList>
#include <stdexcept>

namespace projectfiletest {

class ListSaveCmd : public IXMLFileSaveCmd {
public:
    explicit ListSaveCmd(cHKPrgPrjEleLst* list) : m_list(list) {}
    std::unique_ptr<IXMLFileSaveCmd> Clone() const override { return std::make_unique<ListSaveCmd>(m_list); }
    bool WriteHeader(cHKProgProject*, cXMLExport&) override { return true; }
    bool WriteRecords(cHKProgEleVisitor& visitor, cHKProgProject*, cXMLExport&) override
    {
        visitor.VisitAll(m_list);
        return true;
    }

protected:
    cHKPrgPrjEleLst* m_list;
};

// Fails after the records were written, as a save that breaks off half way.
class FailingSaveCmd : public ListSaveCmd {
public:
    using ListSaveCmd::ListSaveCmd;
    std::unique_ptr<IXMLFileSaveCmd> Clone() const override { return std::make_unique<FailingSaveCmd>(m_list); }
    bool WriteRecords(cHKProgEleVisitor& visitor, cHKProgProject* project, cXMLExport& writer) override
    {
        ListSaveCmd::WriteRecords(visitor, project, writer);
        throw std::runtime_error("broken off");
    }
};

class ListLoadCmd : public IXMLFileLoadCmd {
public:
    ListLoadCmd(cHKPrgPrjEleLst* list, bool outdated) : m_list(list), m_outdated(outdated) {}
    std::unique_ptr<IXMLFileLoadCmd> Clone() const override { return std::make_unique<ListLoadCmd>(m_list, m_outdated); }
    bool ReadHeader(const cXMLNode&, cHKProgProject*, cXMLFileLoader&) override { return true; }
    bool ReadRecord(const cXMLNode& record, cHKProgProject*, cXMLFileLoader& loader) override
    {
        if (auto read = cXMLRecordReader(loader, m_outdated).ReadRecord(record))
            m_list->Add(std::move(read));
        return true;
    }
    bool CheckVersion(const cXMLNode&, cHKProgProject*, cXMLFileLoader&) override { return true; }

private:
    cHKPrgPrjEleLst* m_list;
    bool m_outdated;
};

// With KIVO_PROJECT_CORPUS set to a folder, every file the tests write or read is copied there
// under its digest, to refresh the fuzz corpus.
inline void KeepForCorpus(const QString& path)
{
    const QString target = qEnvironmentVariable("KIVO_PROJECT_CORPUS");
    if (target.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    QDir().mkpath(target);
    QFile out(target + u'/' + QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex()));
    if (out.open(QIODevice::WriteOnly))
        out.write(bytes);
}

// A saved file with the lines that change from run to run (the file's own path and the day it
// was written) masked, for comparing it with a golden file.
inline QByteArray MaskedRunLines(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray& line : lines) {
        if (line.contains("<SaveFileName>"))
            line = "\t<SaveFileName>*</SaveFileName>\r";
        else if (line.contains("<SaveDate>"))
            line = "\t<SaveDate>*</SaveDate>\r";
    }
    return lines.join('\n');
}

// A file of an older program: colours at record level, the heating room temperature under its old
// name, a cooling block in the radiator, "ChildID", an accessory that lists connections, an
// unknown record kind, a record without relation, and values that are read with care.
inline QByteArray OldVariantsFile()
{
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
           "<KIVOData>\r\n\t<FileType>object</FileType>\r\n\t<FileVersion>1.00</FileVersion>\r\n"
           "\t<SaveDate>03.02.2009</SaveDate>\r\n\t<Data>\r\n\t\t<RecordList>\r\n"
           "\t\t\t<Record Index=\"0\">\r\n\t\t\t\t<RecordType>Radiator</RecordType>\r\n"
           "\t\t\t\t<Quantity>1.00000</Quantity>\r\n\t\t\t\t<ChildID>5</ChildID>\r\n"
           "\t\t\t\t<MainColor>9010</MainColor>\r\n\t\t\t\t<MainColorFlags>3</MainColorFlags>\r\n"
           "\t\t\t\t<ColorAddPrice>1.00000</ColorAddPrice>\r\n\t\t\t\t<ColorAddPriceType>7</ColorAddPriceType>\r\n"
           "\t\t\t\t<RadiatorData>\r\n\t\t\t\t\t<Model>4</Model>\r\n\t\t\t\t\t<ExponentCooling>1.10000</ExponentCooling>\r\n"
           "\t\t\t\t\t<PriceColor>2147483647</PriceColor>\r\n"
           "\t\t\t\t\t<RoomTemperature>18.00000</RoomTemperature>\r\n\t\t\t\t\t<Flags>3</Flags>\r\n"
           "\t\t\t\t\t<Cooling>\r\n\t\t\t\t\t\t<OutgoingTemperature>14.00000</OutgoingTemperature>\r\n\t\t\t\t\t</Cooling>\r\n"
           "\t\t\t\t</RadiatorData>\r\n\t\t\t</Record>\r\n"
           "\t\t\t<Record Index=\"1\">\r\n\t\t\t\t<RecordType>Accessory</RecordType>\r\n\t\t\t\t<Text>Ventil</Text>\r\n"
           "\t\t\t\t<AccessoryData>\r\n\t\t\t\t\t<MaterialNo>3</MaterialNo>\r\n\t\t\t\t\t<AccessionList>\r\n"
           "\t\t\t\t\t\t<Accession Index=\"0\"><Position>1</Position><Type>2</Type><Dimension>15</Dimension></Accession>\r\n"
           "\t\t\t\t\t</AccessionList>\r\n\t\t\t\t</AccessoryData>\r\n\t\t\t</Record>\r\n"
           "\t\t\t<Record Index=\"2\">\r\n\t\t\t\t<RecordType>unknown</RecordType>\r\n\t\t\t</Record>\r\n"
           "\t\t\t<Record Index=\"3\">\r\n\t\t\t\t<RecordType>Accessory</RecordType>\r\n"
           "\t\t\t\t<AccessoryData><MaterialNo>8</MaterialNo><Price>2,50000</Price></AccessoryData>\r\n\t\t\t</Record>\r\n"
           "\t\t\t<Record Index=\"4\">\r\n\t\t\t\t<RecordType>RadiantCeilingPanel</RecordType>\r\n"
           "\t\t\t\t<RadiantCeilingPanelData><MainColorFlags>-4</MainColorFlags></RadiantCeilingPanelData>\r\n\t\t\t</Record>\r\n"
           "\t\t</RecordList>\r\n\t</Data>\r\n</KIVOData>\r\n";
}

} // namespace projectfiletest
