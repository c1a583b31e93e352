#pragma once
// File outputs are written beside their target under the part name and put in place only when
// whole, so a failed output keeps the former file.

#include <QString>

// The name a file output is written under before it replaces its target.
QString PartFile(const QString& target);
// Puts the whole part file in place of the target; false (the target as it was, the part file
// removed) when it cannot.
bool PutInPlace(const QString& part, const QString& target);
