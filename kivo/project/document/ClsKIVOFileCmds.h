#pragma once
// The open project's halves of the project file: the save command writes its header and walks its
// records, the load command reads the header and appends the records the record reader makes.
// Each command belongs to one project and answers false for any other.

#include "kivo/project/ClsXMLFileLoader.h"
#include "kivo/project/ClsXMLFileSaver.h"

class cKIVOProject;

class cKIVOFileSaveCmd : public IXMLFileSaveCmd {
public:
    explicit cKIVOFileSaveCmd(cKIVOProject* project) : m_project(project) {}
    std::unique_ptr<IXMLFileSaveCmd> Clone() const override { return std::make_unique<cKIVOFileSaveCmd>(m_project); }
    bool WriteHeader(cHKProgProject* project, cXMLExport& writer) override;
    bool WriteRecords(cHKProgEleVisitor& visitor, cHKProgProject* project, cXMLExport& writer) override;

private:
    cKIVOProject* m_project;
};

class cKIVOFileLoadCmd : public IXMLFileLoadCmd {
public:
    explicit cKIVOFileLoadCmd(cKIVOProject* project) : m_project(project) {}
    std::unique_ptr<IXMLFileLoadCmd> Clone() const override { return std::make_unique<cKIVOFileLoadCmd>(m_project); }
    bool ReadHeader(const cXMLNode& data, cHKProgProject* project, cXMLFileLoader& loader) override;
    bool ReadRecord(const cXMLNode& record, cHKProgProject* project, cXMLFileLoader& loader) override;
    // A file saved before the product database became valid, or by the first file version, has
    // its radiators recalculated and its mounting material repriced.
    bool CheckVersion(const cXMLNode& root, cHKProgProject* project, cXMLFileLoader& loader) override;
    // Whether a file of this version and save date needs the recalculation, against the validity
    // date of the product database; texts that are no date count as outdated.
    static bool IsOutdated(const QString& fileVersion, const QString& saveDate, const QString& validity);

private:
    bool m_outdated = false;
    cKIVOProject* m_project;
};
