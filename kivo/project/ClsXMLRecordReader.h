#pragma once
// The records of a project file: turns a "Record" element into a new record of its kind, with
// its data, discounts, room, quantity, comment and relation. The project's load command appends
// what it answers. With the outdated flag, radiators are recalculated from the catalogue and
// mounting material takes its current price; a radiator whose model the catalogue no longer holds
// keeps what the file stored.

#include "kivo/common/ClsXMLReader.h"

#include <memory>

class cXMLFileLoader;
class cHKProgProjectElement;
class cHKFarbe;

class cXMLRecordReader {
public:
    explicit cXMLRecordReader(const cXMLFileLoader& loader, bool outdated = false) : m_loader(loader), m_outdated(outdated) {}

    // Null for a record of a kind the program does not know.
    std::unique_ptr<cHKProgProjectElement> ReadRecord(const cXMLNode& record) const;

    std::unique_ptr<cHKProgProjectElement> ReadRadiator(const cXMLNode& record, const cXMLNode& data) const;
    std::unique_ptr<cHKProgProjectElement> ReadDSP(const cXMLNode& record, const cXMLNode& data) const;
    std::unique_ptr<cHKProgProjectElement> ReadAccessory(const cXMLNode& record, const cXMLNode& data) const;
    std::unique_ptr<cHKProgProjectElement> ReadCustom(const cXMLNode& record, const cXMLNode& data) const;
    cHKFarbe ReadMainColor(const cXMLNode& record, const cXMLNode& data) const;
    cHKFarbe ReadSecondColor(const cXMLNode& record, const cXMLNode& data) const;

    // Whether an outdated radiator read here kept its stored records because the catalogue no
    // longer holds its model.
    bool ModelGone() const { return m_modelGone; }

private:
    cHKFarbe ReadColor(const cXMLNode& record, const cXMLNode& data, const cXMLTag& codeTag, const cXMLTag& priceTag,
                       const cXMLTag& typeTag, const cXMLTag& flagsTag) const;

    const cXMLFileLoader& m_loader;
    bool m_outdated;
    mutable bool m_modelGone = false;
};
