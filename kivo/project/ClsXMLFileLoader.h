#pragma once
// Reading project and profile files. cXMLFileLoader parses the file, checks the root and the
// file type and hands the header and each record to the load command of the project kind; it
// offers the command the readers of the blocks several record kinds share. Errors are
// eHKProgError 4002 with the file name at the start of the user text; a present element whose
// value is no number of its kind is one of them ("unknown format"). A file that is no XML at all
// is reported by the XML reader in its own box and the load answers false.

#include "kivo/common/ClsXMLReader.h"
#include "kivo/project/ClsXMLFileSaver.h"

#include <QString>
#include <array>
#include <memory>

class cXMLFileLoader;
class cHKProgRadData;

class IXMLFileLoadCmd {
public:
    virtual ~IXMLFileLoadCmd() = default;
    virtual std::unique_ptr<IXMLFileLoadCmd> Clone() const = 0;
    virtual bool ReadHeader(const cXMLNode& data, cHKProgProject* project, cXMLFileLoader& loader) = 0;
    virtual bool ReadRecord(const cXMLNode& record, cHKProgProject* project, cXMLFileLoader& loader) = 0;
    virtual bool CheckVersion(const cXMLNode& root, cHKProgProject* project, cXMLFileLoader& loader) = 0;
};

class cXMLFileLoader : public cXMLImportInterface, public cFileWorker {
public:
    // `command` may be null; the loader keeps a clone.
    explicit cXMLFileLoader(const IXMLFileLoadCmd* command);
    ~cXMLFileLoader() override;
    cXMLFileLoader(const cXMLFileLoader&) = delete;
    cXMLFileLoader& operator=(const cXMLFileLoader&) = delete;

    bool HandleData(cXMLImport& importer, const cXMLNode& node) override;
    // Always raises the validity error.
    bool FileIsValid(cXMLImport& importer, const cXMLNode& node) override;

    // Reads the project file; true when it was parsed. The caller clears the project first.
    virtual bool LoadObject(cHKProgProject* project, const QString& fileName);
    // Reads a profile into the options (a temporary options object when null); true when parsed.
    virtual bool LoadProfile(cHKProgOptions* options, const QString& fileName);

    bool ProcessObject(cHKProgProject* project, const QString& fileName) override { return LoadObject(project, fileName); }
    bool ProcessProfile(cHKProgOptions* options, const QString& fileName) override { return LoadProfile(options, fileName); }

    // The typed readers of the parsed document (valid while a load runs).
    const cXMLImport& Import() const { return *m_import; }
    const QString& FileName() const { return m_fileName; }

    // The shared blocks; each takes the node of its block, which may be null.
    void ReadDataRecord(const cXMLNode& node, cHKDataRecord& record) const;
    // The same from the children of the block as walked with DataBlockNames.
    void ReadDataRecord(const cXMLChildren& block, cHKDataRecord& record) const;
    // Every name the readers ask a record's data block for (of any kind of record), the fields of
    // a data record first, in the order of datarecordfields::kFields.
    static const cXMLNames& DataBlockNames();
    // The elements of a radiator's colours, in the order the writer writes them in its data
    // block; older files keep them at record level.
    static constexpr std::array<const char*, 8> kColourNames{"MainColor",         "MainColorFlags",    "ColorAddPrice",
                                                             "ColorAddPriceType", "SecondColor",       "SecondColorFlags",
                                                             "ColorAddPrice2",    "ColorAddPriceType2"};
    void ReadConnection(const cXMLNode& list, cAnschlussDef& connection) const;
    void ReadExecutions(const cXMLNode& data, cHKProgRadData& radData) const;

    // The read error of this file (code 4002) with the given texts.
    [[noreturn]] void RaiseFileError(const QString& technical, const QString& userTail) const;

private:
    int CheckFileType(const cXMLNode& root);
    [[noreturn]] static void RaiseMissing(const cXMLNode& parent, const char* name);
    void ReadRecordList(const cXMLNode& list);
    void ReadProfile(const cXMLNode& data);
    bool Parse(const QString& fileName);

    int m_mode = -1;
    QString m_fileName;
    cHKProgProject* m_project = nullptr;
    cHKProgOptions* m_options = nullptr;
    std::unique_ptr<IXMLFileLoadCmd> m_command;
    std::unique_ptr<cXMLImport> m_import;
};
