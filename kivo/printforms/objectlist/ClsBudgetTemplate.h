#pragma once
// The text work of the position texts: the product groups' long texts are templates from the
// catalogue, outside input that may hold any text, so these functions take any text and never
// fail. QtCore only, so the fuzz target builds them on their own.
//
// Placeholders: "${qeff}", "${height}", "${len}", "${model}", "${elements}", "${depth}".
// Blocks: "${start water}" ... "${end water}", "${start electro}" ... "${end electro}".

#include <QString>
#include <QStringList>

struct cHKDataRecord;

// A position text is a few hundred characters; what goes beyond this is cut before any work on
// it, so that a damaged catalogue text cannot cost its size many times over.
constexpr qsizetype kMaxBudgetTemplateChars = 64 * 1024;

// The lines of a text, split at CR LF, CR or LF; a final line break opens no empty line.
QStringList SplitTextLines(const QString& text);

// A long text with each tab as three blanks, as a comma text of its lines or as the lines each
// ending with CR LF.
QString TemplateLines(const QString& longText, bool commaForm);

// The template with the values of the data record in place of the placeholders, the blocks of
// the other kind cut out (an electric radiator loses the water blocks, any other the electric
// ones) and every marker word removed, so that none reaches the page.
QString FillBudgetTemplate(const QString& text, const cHKDataRecord& data, bool electric);
