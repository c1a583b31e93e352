#include "kivo/common/Clskivoversion.h"

#include "platform/System.h"
#include "platform/Version.h"

cKIVOVersion::cKIVOVersion()
{
    ReadVersion();
}

bool cKIVOVersion::GetFileVersion(const QString& fileName, std::uint16_t& major, std::uint16_t& minor, std::uint16_t& release,
                                  std::uint16_t& build)
{
    major = minor = release = build = 0;
    const auto version = platform::ReadFileVersion(fileName);
    if (!version)
        return false;
    // The fields of a version resource are 16 bits wide.
    major = std::uint16_t((*version)[0]);
    minor = std::uint16_t((*version)[1]);
    release = std::uint16_t((*version)[2]);
    build = std::uint16_t((*version)[3]);
    return true;
}

void cKIVOVersion::ReadVersion()
{
    std::uint16_t major, minor, release, build;
    // The program knows its version from its build; only a program without one (a test standing
    // in for it) reads the file.
    if (const auto own = platform::OwnProgramVersion()) {
        major = std::uint16_t((*own)[0]);
        minor = std::uint16_t((*own)[1]);
        release = std::uint16_t((*own)[2]);
        build = std::uint16_t((*own)[3]);
    } else {
        GetFileVersion(platform::ProgramFile(), major, minor, release, build);
    }
    m_text = QString::number(release) + u'.' + QStringLiteral("%1").arg(minor, 2, 10, QChar(u'0'));
    m_number = float(release) + float(minor) / 100.0f;
}
