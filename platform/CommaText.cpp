#include "platform/CommaText.h"

namespace platform {

namespace {

// A list of settings or of a language file is a few hundred characters; a longer text is damaged
// and gives no entries, instead of millions of them.
constexpr qsizetype kMaxCommaTextChars = qsizetype(1) << 20;

} // namespace

QStringList SplitCommaText(const QString& fullText)
{
    // The window library reads the text as a C string: a NUL (a settings file damaged by a crash)
    // ends it, inside quotes as well.
    const qsizetype nul = fullText.indexOf(QChar(u'\0'));
    const QString text = nul < 0 ? fullText : fullText.left(nul);
    QStringList out;
    if (text.size() > kMaxCommaTextChars)
        return out;
    const qsizetype n = text.size();
    qsizetype i = 0;
    const auto blank = [&](qsizetype k) { return k < n && text[k].unicode() >= 1 && text[k].unicode() <= 32; };
    while (blank(i))
        ++i;
    while (i < n) {
        QString entry;
        if (text[i] == u'"') {
            ++i;
            while (i < n) {
                if (text[i] == u'"') {
                    if (i + 1 < n && text[i + 1] == u'"') {
                        entry += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                entry += text[i++];
            }
        } else {
            const qsizetype start = i;
            while (i < n && text[i].unicode() > 32 && text[i] != u',')
                ++i;
            entry = text.mid(start, i - start);
        }
        out.append(entry);
        while (blank(i))
            ++i;
        if (i < n && text[i] == u',') {
            if (i + 1 == n)
                out.append(QString());
            do
                ++i;
            while (blank(i));
        }
    }
    return out;
}

QString JoinCommaText(const QStringList& entries)
{
    if (entries.size() == 1 && entries.front().isEmpty())
        return QStringLiteral("\"\"");
    // Written straight into one text: each quote is doubled as it is copied.
    QString out;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString& e = entries[i];
        if (i > 0)
            out += u',';
        bool quote = e.isEmpty();
        for (QChar c : e)
            quote = quote || c.unicode() <= 32 || c == u'"' || c == u',';
        if (!quote) {
            out += e;
            continue;
        }
        out += u'"';
        for (QChar c : e) {
            out += c;
            if (c == u'"')
                out += c;
        }
        out += u'"';
    }
    return out;
}

} // namespace platform
