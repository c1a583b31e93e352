#pragma once
// The two map files of a help folder, in the format of the help compiler's include files:
//   context.h  "#define <name>\t<number>"  the context numbers by name
//   alias.h    "<name>=<page>"              the page of each name
// Together they give the page of a context number. Both are read from outside (the web help
// folder, the help folders beside the program) and must survive any content.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>

namespace helpmaps {

// The lines of a file: UTF-8, or Windows-1252 when it is not valid UTF-8; CR LF, LF or CR ends
// a line.
QStringList SplitLines(const QByteArray& content);

// Adds the names and numbers of the context lines: a line that begins with "#define " and holds a
// tab; the name lies between the two, the number is the whole text after the tab (blanks around it
// ignored) and must be a number from 1 to 65535, the range of a context. A name already there keeps
// its first number.
void ReadContextLines(const QStringList& lines, std::map<QString, int>& numbers);

// Adds the page of each alias line whose name has a number: the name before the first "=", the
// page after it (both without surrounding blanks). Of several lines of one name (without regard to
// case) the first counts; a number already there keeps its first page; an empty page adds nothing.
void ReadAliasLines(const QStringList& lines, const std::map<QString, int>& numbers, std::map<int, QString>& pages);

} // namespace helpmaps
