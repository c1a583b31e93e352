#pragma once
// The mounting structure: the two-level menu through which the mounting-material dialog offers
// fixings. Main nodes (by their text) hold sub nodes; a sub node names the mounting-material
// groups it offers and the product groups and execution model groups of the radiators it applies
// to. Read in the dialog language from "Befestigungsstruktur", "BefestigungsstrukturText" and
// "BefestigungsstrukturCon"; the product-data cache builds and owns the whole tree, and
// filterForModel gives the caller a tree of its own for one model.

#include <QString>

#include <memory>
#include <set>
#include <vector>

class cUrProgressHndl;

class cBefSubStructure {
public:
    cBefSubStructure(int nr, QString text);
    cBefSubStructure(const cBefSubStructure&) = default;
    cBefSubStructure& operator=(const cBefSubStructure&) = default;

    // A model group of 0 or below links the whole product group; above 0 the pair of model group
    // and product group (model group * 10000 + product group).
    void addProductGroup(int gruppeNr, int modellGruppeNr);
    void addMaterialGroup(int gruppeNr) { m_materialGroups.push_back(gruppeNr); }
    bool appliesTo(int produkteGruppeNr, int ausfModellGruppeNr) const;
    std::unique_ptr<cBefSubStructure> clone() const { return std::make_unique<cBefSubStructure>(*this); }

    int getNr() const { return m_nr; }
    const QString& getText() const { return m_text; }
    // In link-row order, duplicates kept.
    const std::vector<int>& getMaterialGroups() const { return m_materialGroups; }

private:
    int m_nr;
    QString m_text;
    std::vector<int> m_materialGroups;
    std::set<int> m_productGroups;
    std::set<int> m_modelGroupPairs;
};

class cBefMainStructure {
public:
    explicit cBefMainStructure(QString text) : m_text(std::move(text)) {}
    virtual ~cBefMainStructure() = default;
    cBefMainStructure(const cBefMainStructure&) = delete;
    cBefMainStructure& operator=(const cBefMainStructure&) = delete;

    const QString& getText() const { return m_text; }
    int size() const { return int(m_subs.size()); }
    // 0 <= index < size().
    const cBefSubStructure& get(int index) const { return *m_subs[size_t(index)]; }
    void addSubStructure(std::unique_ptr<cBefSubStructure> sub) { m_subs.push_back(std::move(sub)); }

private:
    QString m_text;
    std::vector<std::unique_ptr<cBefSubStructure>> m_subs;
};

class cBefestigungsStruktur {
public:
    cBefestigungsStruktur() = default;
    virtual ~cBefestigungsStruktur() = default;
    cBefestigungsStruktur(const cBefestigungsStruktur&) = delete;
    cBefestigungsStruktur& operator=(const cBefestigungsStruktur&) = delete;

    // Reads the tree from the registered database (queries, or whole tables for a database
    // without SQL). A given display gets the row count as maximum and a position per row; it is
    // neither started nor ended. Database errors pass; what was read stays.
    void load(cUrProgressHndl* progress);
    bool loadSQL(cUrProgressHndl* progress);
    void loadTables(cUrProgressHndl* progress);

    cBefMainStructure* getMainStructure(const QString& text) const;
    cBefMainStructure& getOrCreateMainStructure(const QString& text);
    int size() const { return int(m_mains.size()); }
    // 0 <= index < size().
    const cBefMainStructure& get(int index) const { return *m_mains[size_t(index)]; }

    // A new tree, owned by the caller, with a copy of each sub node for every rule that makes it
    // apply to the model: once for its product group as a whole and once more for each execution
    // model group of the product group that contains the model and that the node names.
    std::unique_ptr<cBefestigungsStruktur> filterForModel(int herstellerNr, int produkteGruppeNr, int modellNr) const;

private:
    std::vector<std::unique_ptr<cBefMainStructure>> m_mains;
};
