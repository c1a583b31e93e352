#pragma once
// A line of a server's file list as the update server writes it: name, kind, target, size,
// attributes, date, version and the digest of the content.

#include <QCryptographicHash>
#include <QString>

namespace patchruntest {

inline QString ServerListLine(const QString& name, const QByteArray& content, int kind, const QString& target)
{
    return QStringLiteral("%1=%2,%3,%4,0,01.01.2024 10:00:00,1.0.0.0,%5\n")
        .arg(name)
        .arg(kind)
        .arg(target)
        .arg(content.size())
        .arg(QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex()));
}

} // namespace patchruntest
