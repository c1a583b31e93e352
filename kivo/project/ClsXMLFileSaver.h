#pragma once
// Writing project and profile files. cXMLFileSaver is a record visitor: the project's save
// command writes the header and walks the records with the saver, whose visit operations write one
// "Record" element each. The file goes through cXMLExport, which writes beside the target and puts
// the new file in its place only when every line was written, so a failed save keeps the former
// file and raises the file-creation error (code 4003).
//
// What belongs to one kind of project (its header, which records) is the save command's; the
// saver knows the document frame, the record elements and the data blocks.

#include "kivo/project/ClsHKProgEleVisitor.h"

#include <QString>
#include <memory>

class cHKProgProject;
class cHKProgOptions;
class cXMLExport;
struct cHKDataRecord;
class cHKFarbe;
class cAnschlussDef;

// What reads or writes a project or profile file; both answer success.
class cFileWorker {
public:
    virtual ~cFileWorker() = default;
    virtual bool ProcessObject(cHKProgProject* project, const QString& fileName) = 0;
    virtual bool ProcessProfile(cHKProgOptions* options, const QString& fileName) = 0;
};

class IXMLFileSaveCmd {
public:
    virtual ~IXMLFileSaveCmd() = default;
    virtual std::unique_ptr<IXMLFileSaveCmd> Clone() const = 0;
    // The header elements of the project inside "Data"; false when `project` is not the
    // command's own.
    virtual bool WriteHeader(cHKProgProject* project, cXMLExport& writer) = 0;
    // Walks the project's records with `visitor`; false (and nothing walked) when `project` is not
    // the command's own.
    virtual bool WriteRecords(cHKProgEleVisitor& visitor, cHKProgProject* project, cXMLExport& writer) = 0;
};

class cXMLFileSaver : public cHKProgEleVisitor, public cFileWorker {
public:
    // `command` may be null; the saver keeps a clone.
    explicit cXMLFileSaver(const IXMLFileSaveCmd* command);
    ~cXMLFileSaver() override;
    cXMLFileSaver(const cXMLFileSaver&) = delete;
    cXMLFileSaver& operator=(const cXMLFileSaver&) = delete;

    void visitElement(cHKProgProjectElement& record) override;
    void visitRad(cHKProgPrjEleRad& record) override;
    void visitAcc(cHKProgPrjEleAcc& record) override;
    void visitCustom(cHKProgPrjEleCustom& record) override;
    void visitDSP(cHKProgPrjEleDSP& record) override;

    // Writes the project file; true when a save command was present (only then are the header and
    // the records written). Raises eHKProgError 4003 when the file cannot be created or not be
    // written completely; the former file then stays as it was.
    virtual bool SaveObject(cHKProgProject* project, const QString& fileName);
    // Writes the user profile of the options; true when written. Errors as SaveObject.
    virtual bool SaveProfile(cHKProgOptions* options, const QString& fileName);

    bool ProcessObject(cHKProgProject* project, const QString& fileName) override { return SaveObject(project, fileName); }
    bool ProcessProfile(cHKProgOptions* options, const QString& fileName) override { return SaveProfile(options, fileName); }

    // The writer of the file being saved, for the save command.
    cXMLExport& Writer() { return *m_writer; }

    // The blocks shared by several record kinds (and the tests of the file format).
    static void WriteDataRecord(cXMLExport& writer, const cHKDataRecord& record);
    static void WriteMainColor(cXMLExport& writer, const cHKFarbe& colour);
    static void WriteConnection(cXMLExport& writer, const cAnschlussDef& connection);

private:
    void OpenFile();
    void CloseFile();
    void OpenRecord(const QString& type);
    void CloseRecord();

    int m_kind = -1;
    int m_counter = -1;
    QString m_fileName;
    std::unique_ptr<cXMLExport> m_writer;
    std::unique_ptr<IXMLFileSaveCmd> m_command;
};
