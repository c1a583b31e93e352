#pragma once
// The program's command line, free of the window classes so that its fuzz target needs QtCore
// alone.

#include <QString>
#include <QStringList>

// The project file named on the command line: the first argument that is no role switch
// ("/admin", "/fieldstaff", any case), without its double quotes; empty for none. Opening the
// name reports a file that does not exist (text 1040).
QString ProjectFromCommandLine(const QStringList& arguments);
