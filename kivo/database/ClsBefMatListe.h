#pragma once
// The mounting-material catalogue: every mounting-material type (table "Befestigungstyp" with its
// texts) and under each type its articles (table "Befestigungsmaterial" with its texts), in the
// dialog language of the load. The product-data cache builds and owns it; nothing changes after
// load, and pointers handed out stay valid as long as the catalogue.

#include "kivo/database/ClsBefMatArtikel.h"

#include <array>
#include <map>
#include <memory>

class cBefMatLinkListe;

class cBefMatListe {
public:
    // One mounting-material type with its articles by material number.
    class cBefMatGroup {
    public:
        cBefMatGroup(int befestigungsTyp, QString beschreibung, int parentID);
        virtual ~cBefMatGroup() = default;
        cBefMatGroup(const cBefMatGroup&) = delete;
        cBefMatGroup& operator=(const cBefMatGroup&) = delete;

        // Keeps a copy; an article whose number the type already holds is dropped.
        void addArtikel(const cBefMatArtikel& artikel);
        const cBefMatArtikel* getArtikel(int befestigungNr) const;
        // The first article, by ascending material number, whose maker code is `code` (exact).
        const cBefMatArtikel* getArtikelByCode(const QString& code) const;
        const cBefMatArtikel* getFirstArtikel() const;
        bool isEmpty() const { return m_artikel.empty(); }
        void parseArtikel(class IBefMatArtParser& parser) const;

        int getBefestigungsTyp() const { return m_befestigungsTyp; }
        // The parent type's number, 0 for a type at the top; the catalogue itself is flat.
        int getParentID() const { return m_parentID; }
        const QString& getBeschreibung() const { return m_beschreibung; }

    private:
        std::map<int, std::unique_ptr<cBefMatArtikel>> m_artikel;
        int m_befestigungsTyp;
        int m_parentID;
        QString m_beschreibung;
    };

    cBefMatListe();
    virtual ~cBefMatListe();
    cBefMatListe(const cBefMatListe&) = delete;
    cBefMatListe& operator=(const cBefMatListe&) = delete;

    // Reads the catalogue from the registered database. A type without a text in the dialog
    // language is left out (the join drops it), and so are the articles of a type the catalogue
    // lacks; the first type of a number and the first article of a number within a type win.
    // Database errors pass; what was read stays.
    void load();

    const cBefMatGroup* getGroup(int befestigungsTyp) const;
    // The article from the first type, by ascending type number, that holds the number.
    const cBefMatArtikel* getArtikel(int befestigungNr) const;
    // Finds the first article with the maker code (types and articles in ascending order). The
    // outs are 0 when none has it.
    bool getArtikelInfo(const QString& code, int& parentID, int& befestigungsTyp, int& befestigungNr) const;
    void parseGroups(class IBefMatGroupParser& parser) const;

private:
    // `herstellerNr`: the maker column of the article rows, needed only to find the texts in
    // `textTable`.
    void readArtikel(const cBefMatArtikel::Columns& columns, const platform::db::Field* herstellerNr, cHKTable* textTable,
                     int language);

    std::map<int, std::unique_ptr<cBefMatGroup>> m_groups;
    // Exist only while load runs: the accessory texts, and the text columns of the result the
    // articles' texts come from.
    std::unique_ptr<cBefMatLinkListe> m_linkListe;
    const cDataSet* m_textColumnsOf = nullptr;
    std::array<const platform::db::Field*, 3> m_textColumns{};
};

// Visitors of the catalogue; the accessory-details dialog implements them.
class IBefMatGroupParser {
public:
    virtual ~IBefMatGroupParser() = default;
    virtual void parse(const cBefMatListe::cBefMatGroup& group) = 0;
};

class IBefMatArtParser {
public:
    virtual ~IBefMatArtParser() = default;
    virtual void parse(const cBefMatArtikel& artikel) = 0;
};
