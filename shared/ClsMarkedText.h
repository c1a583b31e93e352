#pragma once
// A text with placeholders "${name}" and marked sections. GetText fills the placeholders and then,
// unless flag 0x800 is set, removes the sections of one kind as a whole and keeps the other kind
// without its markers: flag 2 set removes the "water" sections ("${start water}" … "${end water}"),
// clear removes the "electro" sections. The update library fills every path of its server file
// lists this way, with flags 0.

#include <QString>
#include <map>

class cMarkedText {
public:
    static constexpr int KeepMarks = 0x800;
    static constexpr int RemoveWater = 2;

    cMarkedText(const QString& text, int flags);

    // Sets or replaces the value of a placeholder, given in its full form ("${name}").
    void SetValue(const QString& placeholder, const QString& value);
    // The final text; the object is left unchanged.
    QString GetText() const;

private:
    int m_flags;
    QString m_text;
    std::map<QString, QString> m_values; // ordered by code unit
};
