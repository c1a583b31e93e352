#pragma once
// The open project's halves of the project file: the save command writes its header and walks its
// records, the load command reads the header and appends the records the record reader makes.
// Each command belongs to one project and answers false for any other.

#include "kivo/project/ClsXMLFileLoader.h"
#include "kivo/project/ClsXMLFileSaver.h"

#include <memory>
#include <vector>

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
    explicit cKIVOFileLoadCmd(cKIVOProject* project) : m_project(project), m_notRecalculated(std::make_shared<std::vector<int>>())
    {
    }
    // The clone reports into the same list of positions.
    std::unique_ptr<IXMLFileLoadCmd> Clone() const override;
    bool ReadHeader(const cXMLNode& data, cHKProgProject* project, cXMLFileLoader& loader) override;
    bool ReadRecord(const cXMLNode& record, cHKProgProject* project, cXMLFileLoader& loader) override;
    // A file saved before the product database became valid, or by the first file version, has
    // its radiators recalculated and its mounting material repriced.
    bool CheckVersion(const cXMLNode& root, cHKProgProject* project, cXMLFileLoader& loader) override;
    // Whether a file of this version and save date needs the recalculation, against the validity
    // date of the product database; texts that are no date count as outdated.
    static bool IsOutdated(const QString& fileVersion, const QString& saveDate, const QString& validity);
    // The positions (from 1, in file order) of the radiators of an outdated file that kept their
    // stored values because their model is gone from the catalogue.
    const std::vector<int>& NotRecalculated() const { return *m_notRecalculated; }

private:
    bool m_outdated = false;
    cKIVOProject* m_project;
    std::shared_ptr<std::vector<int>> m_notRecalculated;
};
