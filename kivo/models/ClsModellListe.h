#pragma once
// The models of one product group in the dialog language, in the order the catalogue gives them.
// The product-data cache keeps one list per product group; the search walks it and the selection
// lists are filled from it. The list owns its models and never changes after loading.

#include "kivo/database/ClsModellKey.h"
#include "kivo/database/ClsProdukteGruppeKey.h"

#include <QString>

#include <memory>
#include <vector>

class cHKDatabase;
class cHKProgFilter;
class cModell;
class cTextEdit;
class cUrProgressHndl;
namespace platform {
class Strings;
}

class cModellListe {
public:
    cModellListe();
    virtual ~cModellListe();
    cModellListe(const cModellListe&) = delete;
    cModellListe& operator=(const cModellListe&) = delete;

    // With SQL only the models with a text in the dialog language; without SQL every model of the
    // group, whose texts may then be empty. The display gets the row count and one position per
    // model on the table road only. Database errors pass.
    void load(cHKDatabase& database, const cProdukteGruppeKey& key, cUrProgressHndl* progress);

    int Count() const { return int(m_models.size()); }
    // 0 <= index < Count().
    const cModell* GetAt(int index) const { return m_models[size_t(index)].get(); }
    // The first model whose key equals the key (the maker takes no part), else -1.
    int IndexOf(const cModellKey& key) const;
    // Raises eHKProgError when the list does not hold the key.
    const cModell& get(const cModellKey& key) const;

    // Clears the list and adds the models the filter accepts (all without one), with the
    // producer's text or the model text, each with its combined number as object.
    void FillStrings(platform::Strings& strings, const cHKProgFilter* filter, const cTextEdit* textEdit) const;

private:
    std::vector<std::unique_ptr<cModell>> m_models;
};

// The key of the model whose article code is the code, compared in upper case without blanks:
// the model texts' codes first (all languages), then the electric-only codes. An exact match wins
// at once; otherwise the first code that contains the text. `elektro` is true only for an exact
// match of an electric-only code. Nothing found gives the key (0, 0, 0). Database errors pass.
cModellKey FindModellByCode(cHKDatabase& database, const QString& code, bool& elektro, cUrProgressHndl* progress);
