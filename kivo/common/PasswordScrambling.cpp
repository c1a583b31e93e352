#include "kivo/common/PasswordScrambling.h"

#include "kivo/common/ClsKIVOErrorHandler.h"
#include "platform/Ansi.h"
#include "kivo/common/Rounding.h"

#include <ctime>
#include <random>

namespace {

std::minstd_rand& Generator()
{
    static std::minstd_rand generator;
    return generator;
}

// The characters that may stand unescaped in a stored text; never "%", no blank or quote (the
// settings file would trim or strip them).
const QString kAllowed = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!#$&()*+,-./:");

// One character per byte, as the scheme counts.
QString ToBytes(const QString& text)
{
    return QString::fromLatin1(platform::ToAnsi(text));
}

QString FromBytes(const QString& bytes)
{
    return platform::FromAnsi(bytes.toLatin1());
}

// The shift of EncryptPassword: a byte that becomes 0 stays 0, it is stored escaped like every
// byte outside the allowed characters and reading shifts it back.
QString ShiftBytes(const QString& bytes, int amount)
{
    QString out;
    out.reserve(bytes.size());
    for (const QChar c : bytes)
        out += QChar(char16_t((int(c.unicode()) + amount) & 0xFF));
    return out;
}

} // namespace

void SeedPasswordRandom()
{
    Generator().seed(static_cast<std::minstd_rand::result_type>(std::time(nullptr)));
}

int PasswordRandom(int n)
{
    if (n <= 0)
        return 0;
    return int(Generator()() % unsigned(n));
}

QString ShiftPasswordChars(const QString& text, int amount)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const int code = (int(c.unicode()) + amount) & 0xFF;
        if (code == 0) {
            cKIVOErrorHandler::GetInstance()->ShowMessage(QString::fromUtf8("Fehler beim ver-/entschlüsseln des Passworts"),
                                                          QStringLiteral("Fehler"));
            return QString();
        }
        out += QChar(char16_t(code));
    }
    return out;
}

QString MakePasswordPrefix(int k)
{
    QString prefix(QChar(char16_t(u'a' + k)));
    for (int i = 0; i < k; ++i)
        prefix += QChar(char16_t(u'a' + PasswordRandom(25)));
    return prefix;
}

QString EscapePasswordText(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        const unsigned char b = static_cast<unsigned char>(c.unicode() & 0xFF);
        if (kAllowed.contains(QChar(b)) && PasswordRandom(7) % 2 == 1)
            out += QChar(b);
        else
            out += u'%' + QStringLiteral("%1").arg(quint32(qint32(static_cast<signed char>(b))), 8, 16, QChar(u'0')).toUpper();
    }
    return out;
}

QString UnescapePasswordText(const QString& text)
{
    QString out;
    const qsizetype length = text.size();
    for (qsizetype i = 0; i < length;) {
        if (text[i] != u'%') {
            out += text[i++];
        } else if (i < length - 2) {
            out += QChar(char16_t(HexToInt(QStringView(text).mid(i + 1, 8), 8) & 0xFFFF));
            i += 9;
        } else {
            ++i; // a "%" without its digits
        }
    }
    return out;
}

QString EncryptPassword(const QString& password)
{
    SeedPasswordRandom();
    const QString bytes = ToBytes(password);
    // A byte of 256 - k would become 0; another k is drawn for such a password, so that the text
    // holds no 0 whenever some shift allows (one made of all of "øùúûüýþÿ" keeps its 0).
    int k = PasswordRandom(8) + 1;
    for (int redraw = 0; redraw < 100 && bytes.contains(QChar(char16_t(256 - k))); ++redraw)
        k = PasswordRandom(8) + 1;
    const QString prefix = MakePasswordPrefix(k);
    return EscapePasswordText(prefix + ShiftBytes(bytes, k));
}

QString DecryptPassword(const QString& stored)
{
    const QString unescaped = UnescapePasswordText(stored);
    if (stored.size() <= 1 || unescaped.isEmpty())
        return unescaped;
    const int b = unescaped[0].unicode() - u'a';
    if (b < 0 || b > 8)
        return unescaped;
    return FromBytes(ShiftPasswordChars(unescaped.mid(b + 1), -b));
}
