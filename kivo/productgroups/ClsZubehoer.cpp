/*
 * Reads accessory articles, accessory groups and their assignment to product groups, and answers
 * which groups belong to a product group. Loading the whole catalogue takes the assignments first,
 * then the groups, then a temporary article list, and last the member rows, which copy articles
 * into groups. Articles carry their texts in three language slots and choose one at each request.
 * The article reader has two ways, a join for databases with SQL and key lookups for the others,
 * and both end in MakeArtikel.
 */
#include "kivo/productgroups/ClsZubehoer.h"

#include "kivo/database/CatalogueColumns.h"
#include "kivo/database/ClsBefMatArtikel.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/common/ClsDialogSprache.h"
#include "shared/StrUtils.h"

using catalogue::Column;

namespace {

// %1 is the article table, %2 its text table, %3 and %4 the maker and article number that join
// them, %5 the language column. The language value itself is bound to the question mark.
const QString kArticlesSql = QStringLiteral("SELECT * FROM %1 INNER JOIN %2 ON %1.%3=%2.%3 AND %1.%4=%2.%4 WHERE %2.%5 = ?");

QString Mapped(const char* name)
{
    return cHKDatabase::mapFieldName(QString::fromLatin1(name));
}

// The columns of an article result, found once for all its rows.
struct ArticleColumns {
    // Holds references into the data set, so an instance must not be used after the data set is
    // gone. The values change with the current row.
    explicit ArticleColumns(const cDataSet& rows)
        : herstellerNr(Column(rows, QStringLiteral("HerstellerNr"))), zusatzmatNr(Column(rows, QStringLiteral("ZusatzmatNr"))),
          preis(Column(rows, QStringLiteral("Preis"))), nurMitHK(Column(rows, Mapped("NurMitHK"))),
          zusatzArtikel(catalogue::OptionalColumn(rows, QStringLiteral("ZusatzArtikel")))
    {
    }
    const catalogue::Field& herstellerNr;
    const catalogue::Field& zusatzmatNr;
    const catalogue::Field& preis;
    const catalogue::Field& nurMitHK;
    // Optional: catalogues of older makers have none.
    const catalogue::Field* zusatzArtikel;
};

// The slot number also picks the section: the code in slot 0 is looked up in section 1, the one in
// slot 2 in section 3. After an SQL load the three codes are equal, yet the fourth texts can still
// differ by language.
cZubehoerArtikel::cTexts FourthTexts(const cBefMatLinkListe& links, const cZubehoerArtikel::cTexts& codes)
{
    cZubehoerArtikel::cTexts texts;
    for (int section = 1; section <= 3; ++section)
        texts[size_t(section - 1)] = links.getText(codes[size_t(section - 1)], section);
    return texts;
}

cZubehoerArtikel MakeArtikel(const ArticleColumns& c, const cZubehoerArtikel::cTexts& codes,
                             const cZubehoerArtikel::cTexts& dialogTexts, const cZubehoerArtikel::cTexts& names,
                             const cBefMatLinkListe& links)
{
    // A missing column counts as 0, which the article's constructor does not store, so
    // GetZusatzArtikel is then empty.
    const int zusatzArtikel = c.zusatzArtikel ? c.zusatzArtikel->AsInteger() : 0;
    return cZubehoerArtikel(c.herstellerNr.AsInteger(), c.zusatzmatNr.AsInteger(), codes, dialogTexts, names,
                            FourthTexts(links, codes), c.preis.AsFloat(), cHKDatabase::fieldAsBool(c.nurMitHK), zusatzArtikel);
}

} // namespace

// ---- cZubehoerArtikel ---------------------------------------------------------------------------

cZubehoerArtikel::cZubehoerArtikel(int herstellerNr, int zusatzmatNr, const cTexts& herstellerCode, const cTexts& dialogText,
                                   const cTexts& bezeichnung, const cTexts& text4, double preis, bool nurMitHK, int zusatzArtikel)
    : m_nurMitHK(nurMitHK), m_herstellerNr(herstellerNr), m_zusatzmatNr(zusatzmatNr), m_preis(preis),
      m_herstellerCode(herstellerCode), m_dialogText(dialogText), m_bezeichnung(bezeichnung), m_text4(text4)
{
    if (zusatzArtikel > 0)
        m_zusatzArtikel.push_back(zusatzArtikel);
}

// The language is asked at each call, so articles already loaded follow a change of it; language 2
// takes texts[1]. After an SQL load all slots but those of the fourth text are equal, and only a
// new load brings the other language.
QString cZubehoerArtikel::current(const cTexts& texts)
{
    switch (cDialogSprache().GetValue()) {
    case 2: return texts[1];
    case 3: return texts[2];
    default: return texts[0];
    }
}

// ---- cZubehoerArtikelLst ------------------------------------------------------------------------

void cZubehoerArtikelLst::load()
{
    load(catalogue::RegisteredDatabase());
}

void cZubehoerArtikelLst::load(cHKDatabase& database)
{
    // Emptied before anything is read, so after an error the list holds only the articles added up
    // to then.
    m_artikel.clear();
    // One instance serves all articles of this load, so the text file is not read per article.
    const cBefMatLinkListe links;
    if (database.supportsSQL()) {
        const int language = cDialogSprache();
        cHKQuery query = database.getQuery(true);
        cDataSet& rows = *query.open(kArticlesSql.arg(Mapped("Zusatzmaterial"), Mapped("ZusatzmaterialText"),
                                                      Mapped("HerstellerNr"), Mapped("ZusatzmatNr"), Mapped("Sprache")),
                                     {language});
        // The columns belong to the opened result, so they can only be looked up after open.
        const ArticleColumns columns(rows);
        const catalogue::Field& codeColumn = Column(rows, QStringLiteral("HerstellerCode"));
        const catalogue::Field& dialogTextColumn = Column(rows, QStringLiteral("DialogText"));
        const catalogue::Field& nameColumn = Column(rows, QStringLiteral("Bezeichnung"));
        for (rows.First(); !rows.Eof(); rows.Next()) {
            // The query holds the texts of one language; each slot gets them.
            const QString code = catalogue::Text(codeColumn);
            const QString dialogText = catalogue::Text(dialogTextColumn);
            const QString name = catalogue::Text(nameColumn);
            // With the same text in each slot, current finds one whatever language it is asked
            // for.
            add(MakeArtikel(columns, {code, code, code}, {dialogText, dialogText, dialogText}, {name, name, name}, links));
        }
        return;
    }

    cHKReadTransaction transaction(database);
    cHKTable articles = database.getTable(Mapped("Zusatzmaterial"), true);
    cHKTable texts = database.getTable(Mapped("ZusatzmaterialText"), true);
    cDataSet& rows = *articles.getDataSet();
    const ArticleColumns columns(rows);
    // The text table's columns, found at its first row found.
    const catalogue::Field* codeColumn = nullptr;
    const catalogue::Field* dialogTextColumn = nullptr;
    const catalogue::Field* nameColumn = nullptr;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const int maker = columns.herstellerNr.AsInteger();
        const int number = columns.zusatzmatNr.AsInteger();
        cZubehoerArtikel::cTexts codes, dialogTexts, names;
        for (int language = 1; language <= 3; ++language) {
            // findKey moves the text table to the row of this article and language. An article
            // with texts for 1 and 3 only gets an empty slot 1 and so shows empty texts in
            // language 2.
            if (!texts.findKey({maker, number, language}))
                continue;
            if (!codeColumn) {
                const cDataSet& text = *texts.getDataSet();
                codeColumn = &Column(text, QStringLiteral("HerstellerCode"));
                dialogTextColumn = &Column(text, QStringLiteral("DialogText"));
                nameColumn = &Column(text, QStringLiteral("Bezeichnung"));
            }
            // The three pointers are set by now, since the first row found fills them before any
            // is read.
            codes[size_t(language - 1)] = catalogue::Text(*codeColumn);
            dialogTexts[size_t(language - 1)] = catalogue::Text(*dialogTextColumn);
            names[size_t(language - 1)] = catalogue::Text(*nameColumn);
        }
        // Added even when no text row was found, with its codes, dialog texts and names empty.
        add(MakeArtikel(columns, codes, dialogTexts, names, links));
    }
}

int cZubehoerArtikelLst::find(int herstellerNr, int zusatzmatNr) const
{
    for (size_t i = 0; i < m_artikel.size(); ++i) {
        if (m_artikel[i].GetHerstellerNr() == herstellerNr && m_artikel[i].GetZusatzmatNr() == zusatzmatNr)
            return int(i);
    }
    return -1;
}

// ---- groups and assignments ---------------------------------------------------------------------

cZubehoerGroup::cZubehoerGroup(int herstellerNr, int gruppeNr, const QString& name)
    : m_herstellerNr(herstellerNr), m_gruppeNr(gruppeNr)
{
    QString cleaned = name;
    // "Ventil gratis" becomes "Ventil", and "Konsole gratis Set" becomes "Konsole Set", because
    // the blank before the word goes with it.
    m_internBezeichnung = StrReplace(cleaned, QStringLiteral(" gratis"), QString(), true).trimmed();
}

int cZubehoerGroupList::find(int gruppeNr) const
{
    for (size_t i = 0; i < m_groups.size(); ++i) {
        if (m_groups[i].GetGruppeNr() == gruppeNr)
            return int(i);
    }
    return -1;
}

void cZubehoerLinkList::load()
{
    load(catalogue::RegisteredDatabase());
}

void cZubehoerLinkList::load(cHKDatabase& database)
{
    m_links.clear();
    cHKTable table = database.getTable(Mapped("Zusatzmaterialzuteilung"), true);
    cDataSet& rows = *table.getDataSet();
    const catalogue::Field& maker = Column(rows, QStringLiteral("HerstellerNr"));
    const catalogue::Field& group = Column(rows, QStringLiteral("ProdukteGruppeNr"));
    const catalogue::Field& modelGroup = Column(rows, QStringLiteral("AusfModellGruppeNr"));
    const catalogue::Field& accessoryGroup = Column(rows, QStringLiteral("ZusatzMatGruppeNr"));
    // The order of the rows is kept, and GetGroupsFor returns its groups in that order.
    for (rows.First(); !rows.Eof(); rows.Next())
        add(cZubehoerLink(maker.AsInteger(), group.AsInteger(), modelGroup.AsInteger(), accessoryGroup.AsInteger()));
}

void cZubehoerListe::load()
{
    load(catalogue::RegisteredDatabase());
}

void cZubehoerListe::load(cHKDatabase& database)
{
    // Covers all four reads below. Without SQL the article list opens a second transaction inside
    // this one, so cHKReadTransaction has to allow nesting.
    cHKReadTransaction transaction(database);
    m_links.clear();
    m_groups.clear();
    m_links.load(database);

    cHKTable groupTable = database.getTable(Mapped("ZusatzmaterialgruppeCon"), true);
    cDataSet& groups = *groupTable.getDataSet();
    const catalogue::Field& groupMaker = Column(groups, QStringLiteral("HerstellerNr"));
    const catalogue::Field& groupNumber = Column(groups, QStringLiteral("GruppeNr"));
    const catalogue::Field& groupName = Column(groups, QStringLiteral("InternBezeichnung"));
    for (groups.First(); !groups.Eof(); groups.Next())
        m_groups.add(cZubehoerGroup(groupMaker.AsInteger(), groupNumber.AsInteger(), catalogue::Text(groupName)));

    // Needed only to resolve the member rows; the groups take copies, so it can go at the end of
    // load.
    cZubehoerArtikelLst articles;
    articles.load(database);

    cHKTable memberTable = database.getTable(Mapped("ZusatzmaterialgruppeDef"), true);
    cDataSet& members = *memberTable.getDataSet();
    const catalogue::Field& memberMaker = Column(members, QStringLiteral("HerstellerNr"));
    const catalogue::Field& memberGroup = Column(members, QStringLiteral("GruppeNr"));
    const catalogue::Field& memberArticle = Column(members, QStringLiteral("ZusatzMatNr"));
    // The groups are rebuilt as members are added: cZubehoerGroupList hands out const groups.
    std::vector<cZubehoerGroup> built;
    // Copied in list order, so an index from findGroup on m_groups is also the index in built. For
    // that m_groups must not change during the member walk.
    for (int i = 0; i < m_groups.Count(); ++i)
        built.push_back(m_groups.Get(i));
    for (members.First(); !members.Eof(); members.Next()) {
        // The maker of the member row is used for both lookups, so a group receives only articles
        // of its own maker.
        const int article = articles.find(memberMaker.AsInteger(), memberArticle.AsInteger());
        const int group = findGroup(memberMaker.AsInteger(), memberGroup.AsInteger());
        // With SQL the article list lacks articles without texts in the dialog language, so their
        // member rows are skipped here too, and a group can end up with fewer articles or none.
        if (article >= 0 && group >= 0)
            built[size_t(group)].add(articles.Get(article));
    }
    // Until here m_groups holds the groups without members, and an error during the member walk
    // leaves them that way. Adding them in the same order keeps their indexes.
    m_groups.clear();
    for (const cZubehoerGroup& group : built)
        m_groups.add(group);
}

int cZubehoerListe::findGroup(int herstellerNr, int gruppeNr) const
{
    for (int i = 0; i < m_groups.Count(); ++i) {
        if (m_groups.Get(i).GetHerstellerNr() == herstellerNr && m_groups.Get(i).GetGruppeNr() == gruppeNr)
            return i;
    }
    return -1;
}

// Each group is copied with its articles, so the result stays usable after this list is reloaded
// or destroyed. For the key (1, 10), the assignments (1, 10, 0, 3), (1, 11, 0, 4) and (1, 10, 2,
// 3) give group 3 twice; the third number is not looked at. No match gives an empty list, not
// null.
std::unique_ptr<cZubehoerGroupList> cZubehoerListe::GetGroupsFor(const cProdukteGruppeKey& key) const
{
    auto result = std::make_unique<cZubehoerGroupList>();
    for (int i = 0; i < m_links.Count(); ++i) {
        const cZubehoerLink& link = m_links.Get(i);
        if (!link.matches(key))
            continue;
        const int group = m_groups.find(link.GetZusatzMatGruppeNr());
        // An assignment to a group number that is not in the list adds nothing.
        if (group >= 0)
            result->add(m_groups.Get(group));
    }
    return result;
}

void FillAccessoryLoaders(cQK97CacheLoaders& loaders)
{
    // This loader gets no database, unlike the one for product groups, so the list reads from the
    // registered database, which must be set before the cache calls it.
    loaders.zubehoerListe = [] {
        auto list = std::make_unique<cZubehoerListe>();
        // Loaded before the cache takes ownership; if it throws, the list is freed here and the
        // error goes to the loader's caller.
        list->load();
        return MakeCacheOwned(std::move(list));
    };
}
