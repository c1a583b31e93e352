#pragma once
// The updater's texts by number, in German, French or Italian after the user's language (German
// for any other). A number without a text gives an empty text.

#include <QString>

QString PatchrunText(int id);
// The same for a language code ("de", "fr", "it").
QString PatchrunText(int id, const QString& languageCode);
