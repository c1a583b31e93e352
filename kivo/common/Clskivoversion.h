#pragma once
// The program's version as the user sees it, from the version marker of the program file: the
// release number, a full stop and the minor number with at least two digits (file version 2.22.4.0
// gives 4.22); as a number release + minor / 100, which the update check hands to the update
// library. The scheme holds minor numbers up to 99 only: from 100 on text and number part
// (1.123.2.0 gives the text 2.123 but the number 3.23). A file without version gives 0.00 and 0.

#include <QString>
#include <cstdint>

class cKIVOVersion {
public:
    cKIVOVersion();

    // Reads the running program's file again.
    void ReadVersion();
    // The four numbers of the file's version marker; all 0 and false when it has none.
    static bool GetFileVersion(const QString& fileName, std::uint16_t& major, std::uint16_t& minor, std::uint16_t& release,
                               std::uint16_t& build);

    QString GetVersionText() const { return m_text; }
    float GetVersionNumber() const { return m_number; }

private:
    float m_number = 0;
    QString m_text;
};
