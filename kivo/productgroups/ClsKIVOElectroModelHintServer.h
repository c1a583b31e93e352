#pragma once
// The hint texts of electric radiator models: the code after a slash in a model's name ("/DS",
// "/IPS" ...) chooses a text of the section "strings" of the language file. The texts are read
// once, when the server is built; the owner builds a new one to follow a language change.

#include <QString>

#include <map>

class cModell;

class cEMHintServer {
public:
    cEMHintServer();
    virtual ~cEMHintServer() = default;

    // Adds "/" + code with the language text of the number (a missing number is reported by the
    // translator and its digits become the hint).
    void AddHint(const QString& code, int textId);
    // The hint of the first key, in ascending key order, that occurs in the name (letter case
    // matters); the empty text when none does. The model plays no part.
    QString GetHint(const cModell* model, const QString& modelName) const;

private:
    std::map<QString, QString> m_hints;
};
