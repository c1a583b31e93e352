/*
 * Appends ".part" to the target's full name, so both lie in one folder and a rename puts the
 * output in place.
 */
#include "kivo/ui/output/ClsPartFile.h"

#include <QFile>

#include <filesystem>

QString PartFile(const QString& target)
{
    return target + QStringLiteral(".part");
}

bool PutInPlace(const QString& part, const QString& target)
{
    std::error_code error;
    std::filesystem::rename(part.toStdString(), target.toStdString(), error);
    if (error) {
        QFile::remove(part);
        return false;
    }
    return true;
}
