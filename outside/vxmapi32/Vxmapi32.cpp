#include "outside/vxmapi32/Vxmapi32.h"

#include "platform/cp1252/Cp1252.h"

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <mutex>
#include <random>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// The access text comes from the build (the program settings file holds it), not from the source.
constexpr const char* kAccess = VXMAPI32_ACCESS;

struct Method {
    uint16_t number;
    const char* name;
};
constexpr Method kMethods[] = {{1, "indy"}, {2, "mapi"}, {4, "mailto uri"}};

// A text of the caller (Windows-1252, null for none) in the UTF-8 the library works in.
std::string Utf8(const char* ansi)
{
    return ansi ? platform::Cp1252ToUtf8(ansi) : std::string();
}

// Overwrites a secret before its memory goes back.
void Wipe(std::string& secret)
{
    volatile char* p = secret.data();
    for (size_t i = 0; i < secret.size(); ++i)
        p[i] = 0;
    secret.clear();
}

// A plain address: printable ASCII without blanks and the characters that would end it or start
// something else (a header line, a list, an option of the mail client).
bool ValidAddress(const std::string& a)
{
    if (a.empty() || a.size() > 254 || a.front() == '-')
        return false;
    for (unsigned char c : a)
        if (c <= 32 || c >= 127 || std::strchr("<>()[],;:\"\\", c))
            return false;
    const size_t at = a.find('@');
    return at != std::string::npos && at > 0 && at + 1 < a.size() && a.find('@', at + 1) == std::string::npos;
}

struct Mail {
    std::string subject;
    std::string body;
    bool html = false;
    int priority = 3;
    bool notification = false;
    bool receipt = false;
    std::vector<std::string> to, cc, bcc;
    std::vector<std::string> attachments;
    bool refusedAddress = false;

    std::string host;
    int port = 25;
    std::string sender;
    std::string senderName;
    std::string user;
    std::string password;
    std::string proxyHost;
    int proxyPort = 0;
    std::string proxyUser;
    std::string proxyPassword;
    std::map<int, int> priorities;

    ~Mail()
    {
        Wipe(password);
        Wipe(proxyPassword);
    }
};

struct State {
    std::mutex lock;
    int32_t next = 1;
    std::map<int32_t, Mail> mails;
};

State& Library()
{
    static State state;
    return state;
}

template <typename Body>
int32_t WithMail(int32_t h, Body body)
{
    try {
        State& s = Library();
        std::lock_guard guard(s.lock);
        auto it = s.mails.find(h);
        return it == s.mails.end() ? int32_t(VXMAPI_ERR_HANDLE) : body(it->second);
    } catch (...) {
        return VXMAPI_ERR_ARGUMENT;
    }
}

int32_t AddAddress(int32_t h, const char* address, std::vector<std::string> Mail::*list)
{
    return WithMail(h, [&](Mail& m) {
        const std::string a = Utf8(address);
        if (!ValidAddress(a)) {
            // Remembered, so the mail is not sent without a recipient the caller asked for.
            m.refusedAddress = true;
            return int32_t(VXMAPI_ERR_ADDRESS);
        }
        (m.*list).push_back(a);
        return int32_t(VXMAPI_OK);
    });
}

// ---- the message ------------------------------------------------------------------------------
// libcurl builds the MIME structure: boundaries, the parts' headers, the Base64 of the body and of
// the attachments, quoting of plain file names. What it leaves to us is the message head and every
// header text that is not plain ASCII, which it passes on as raw bytes.

bool PlainAscii(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= 32 && c < 127; });
}

std::string Base64(std::string_view data)
{
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < data.size(); i += 3) {
        const uint32_t n = uint32_t(uint8_t(data[i])) << 16 | (i + 1 < data.size() ? uint32_t(uint8_t(data[i + 1])) << 8 : 0)
                         | (i + 2 < data.size() ? uint32_t(uint8_t(data[i + 2])) : 0);
        out += digits[(n >> 18) & 63];
        out += digits[(n >> 12) & 63];
        out += i + 1 < data.size() ? digits[(n >> 6) & 63] : '=';
        out += i + 2 < data.size() ? digits[n & 63] : '=';
    }
    return out;
}

// A header text: as it is when it is plain printable ASCII, else encoded words (RFC 2047) of at
// most 75 characters each, cut between characters, never inside one. A line break of the text
// never reaches the head as one.
std::string HeaderText(const std::string& text)
{
    if (PlainAscii(text))
        return text;
    // 45 bytes give 60 Base64 digits: with "=?UTF-8?B?" and "?=" 72 characters a word.
    constexpr size_t kBytesPerWord = 45;
    std::string out;
    for (size_t start = 0; start < text.size();) {
        size_t end = std::min(start + kBytesPerWord, text.size());
        while (end < text.size() && end > start + 1 && (uint8_t(text[end]) & 0xC0) == 0x80)
            --end;
        out += (out.empty() ? "" : " ") + std::string("=?UTF-8?B?") + Base64(std::string_view(text).substr(start, end - start))
             + "?=";
        start = end;
    }
    return out;
}

// A display name in a header: an encoded word, or a quoted string of plain ASCII. A name has one
// line: a run of line breaks and other control characters becomes one blank, since readers refuse
// an address whose name decodes to more than one line.
std::string QuotedHeaderText(const std::string& name)
{
    std::string text;
    for (unsigned char c : name)
        if (c >= 32 && c != 127)
            text += char(c);
        else if (text.empty() || text.back() != ' ')
            text += ' ';
    if (!PlainAscii(text))
        return HeaderText(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string Join(const std::vector<std::string>& list)
{
    std::string out;
    for (const std::string& a : list)
        out += (out.empty() ? "" : ", ") + a;
    return out;
}

std::string RandomToken()
{
    std::random_device device;
    std::string token;
    for (int i = 0; i < 4; ++i) {
        char part[9];
        std::snprintf(part, sizeof part, "%08x", unsigned(device()));
        token += part;
    }
    return token;
}

std::string Date()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", days[utc.tm_wday], utc.tm_mday, months[utc.tm_mon],
                  utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

std::string BaseName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A file name that is not plain ASCII as the parameters of its part: the disposition in the form
// of RFC 2231 ("*=UTF-8''" and percent escapes), the content type's name as an encoded word in
// quotes, which older readers understand.
std::string DispositionOf(const std::string& name)
{
    std::string out = "Content-Disposition: attachment; filename*=UTF-8''";
    for (unsigned char c : name) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || std::strchr("!#$&+-.^_`|~", c)) {
            out += char(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", unsigned(c));
            out += escaped;
        }
    }
    return out;
}

struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;
struct MimeDeleter {
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
using Mime = std::unique_ptr<curl_mime, MimeDeleter>;

void Append(Slist& list, const std::string& line)
{
    curl_slist* longer = curl_slist_append(list.get(), line.c_str());
    if (!longer)
        throw std::bad_alloc();
    list.release();
    list.reset(longer);
}

// The head of the message in RFC 5322 form, as lines for libcurl.
Slist MessageHead(const Mail& m)
{
    Slist head;
    Append(head, "Date: " + Date());
    Append(head, "From: " + (m.senderName.empty() ? std::string() : QuotedHeaderText(m.senderName) + " ") + "<" + m.sender + ">");
    if (!m.to.empty())
        Append(head, "To: " + Join(m.to));
    if (!m.cc.empty())
        Append(head, "Cc: " + Join(m.cc));
    Append(head, "Subject: " + HeaderText(m.subject));
    Append(head, "Message-ID: <" + RandomToken() + m.sender.substr(m.sender.find('@')) + ">");
    if (m.priority != 3)
        Append(head, "X-Priority: " + std::to_string(m.priority));
    if (m.notification)
        Append(head, "Disposition-Notification-To: <" + m.sender + ">");
    if (m.receipt)
        Append(head, "Return-Receipt-To: <" + m.sender + ">");
    return head;
}

// The text and the attachments as the parts of a multipart/mixed body, for `curl`. Null when an
// attachment cannot be read: libcurl would only find out during the transfer.
Mime MessageBody(CURL* curl, const Mail& m)
{
    Mime mime(curl_mime_init(curl));
    if (!mime)
        throw std::bad_alloc();
    curl_mimepart* text = curl_mime_addpart(mime.get());
    if (!text || curl_mime_data(text, m.body.data(), m.body.size()) != CURLE_OK
        || curl_mime_type(text, m.html ? "text/html; charset=UTF-8" : "text/plain; charset=UTF-8") != CURLE_OK
        || curl_mime_encoder(text, "base64") != CURLE_OK)
        throw std::bad_alloc();
    for (const std::string& path : m.attachments) {
        if (!std::ifstream(path, std::ios::binary))
            return nullptr;
        curl_mimepart* part = curl_mime_addpart(mime.get());
        if (!part || curl_mime_filedata(part, path.c_str()) != CURLE_OK || curl_mime_encoder(part, "base64") != CURLE_OK)
            return nullptr;
        const std::string name = BaseName(path);
        CURLcode typed = CURLE_OK;
        if (PlainAscii(name)) {
            typed = curl_mime_type(part, "application/octet-stream");
        } else {
            // libcurl would put the name's bytes into the disposition unencoded.
            Slist headers;
            Append(headers, DispositionOf(name));
            typed = curl_mime_filename(part, nullptr);
            if (typed == CURLE_OK)
                typed = curl_mime_type(part, ("application/octet-stream; name=\"" + HeaderText(name) + "\"").c_str());
            if (typed == CURLE_OK)
                typed = curl_mime_headers(part, headers.get(), 1);
            if (typed == CURLE_OK)
                headers.release();
        }
        if (typed != CURLE_OK)
            throw std::bad_alloc();
    }
    return mime;
}

// ---- delivery ---------------------------------------------------------------------------------

int32_t SendSmtp(const Mail& m)
{
    if (!ValidAddress(m.sender))
        return VXMAPI_ERR_ADDRESS;
    // The host is the caller's: it becomes part of a URL, so it may not carry one of its own.
    for (char c : m.host)
        if (c <= 32 || std::strchr("/?#@\\", c))
            return VXMAPI_ERR_ARGUMENT;

    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    struct EasyDeleter {
        void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
    };
    const std::unique_ptr<CURL, EasyDeleter> handle(curl_easy_init());
    CURL* curl = handle.get();
    if (!curl)
        return VXMAPI_ERR_TRANSFER;
    const Mime body = MessageBody(curl, m);
    if (!body)
        return VXMAPI_ERR_ATTACHMENT;
    const Slist head = MessageHead(m);
    const bool implicitTls = m.port == 465;
    const std::string url = std::string(implicitTls ? "smtps://" : "smtp://") + m.host + ":" + std::to_string(m.port);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 600L);
    // A password never crosses the network in the clear.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, m.user.empty() ? long(CURLUSESSL_TRY) : long(CURLUSESSL_ALL));
    if (!m.user.empty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, m.user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, m.password.c_str());
    }
    if (!m.proxyHost.empty()) {
        curl_easy_setopt(curl, CURLOPT_PROXY, m.proxyHost.c_str());
        curl_easy_setopt(curl, CURLOPT_PROXYTYPE, long(CURLPROXY_HTTP));
        curl_easy_setopt(curl, CURLOPT_PROXYPORT, long(m.proxyPort));
        curl_easy_setopt(curl, CURLOPT_HTTPPROXYTUNNEL, 1L);
        if (!m.proxyUser.empty()) {
            curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, m.proxyUser.c_str());
            curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, m.proxyPassword.c_str());
        }
    }
    const std::string from = "<" + m.sender + ">";
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
    Slist recipients;
    for (const auto* list : {&m.to, &m.cc, &m.bcc})
        for (const std::string& a : *list)
            Append(recipients, "<" + a + ">");
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, head.get());
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, body.get());
    const CURLcode result = curl_easy_perform(curl);
    return result == CURLE_OK ? int32_t(VXMAPI_SENT_SMTP) : int32_t(VXMAPI_ERR_TRANSFER);
}

// How long a client start is waited for before it is taken as started.
constexpr int kClientAnswerMs = 500;

// The desktop's mail client, started with an argument vector (never through a shell).
int32_t SendClient(const Mail& m, bool withAttachments)
{
    std::vector<std::string> args = {"xdg-email", "--utf8"};
    if (!m.subject.empty())
        args.insert(args.end(), {"--subject", m.subject});
    if (!m.body.empty())
        args.insert(args.end(), {"--body", m.body});
    for (const std::string& a : m.cc)
        args.insert(args.end(), {"--cc", a});
    for (const std::string& a : m.bcc)
        args.insert(args.end(), {"--bcc", a});
    if (withAttachments)
        for (const std::string& path : m.attachments) {
            std::ifstream probe(path, std::ios::binary);
            if (!probe)
                return VXMAPI_ERR_ATTACHMENT;
            args.insert(args.end(), {"--attach", path});
        }
    args.insert(args.end(), m.to.begin(), m.to.end());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // The desktop's client may take seconds to come up, or stay until the user sends the mail:
    // its answer is awaited only for a moment, so that one that fails at once is reported and
    // the caller's window does not freeze. A middle process starts it and waits that moment;
    // when the middle one ends, a client still running belongs to the system, which reaps it.
    // (No thread of ours waits for it: this library may be unloaded while the client runs.)
    const pid_t middle = fork();
    if (middle < 0)
        return VXMAPI_ERR_CLIENT;
    if (middle == 0) {
        pid_t client = 0;
        if (posix_spawnp(&client, "xdg-email", nullptr, nullptr, argv.data(), environ) != 0)
            _exit(127);
        const timespec step{0, 10 * 1000 * 1000};
        for (int waited = 0; waited < kClientAnswerMs; waited += 10) {
            int status = 0;
            const pid_t done = waitpid(client, &status, WNOHANG);
            if (done == client)
                _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 126);
            nanosleep(&step, nullptr);
        }
        _exit(0);
    }
    int status = 0;
    while (waitpid(middle, &status, 0) < 0)
        if (errno != EINTR)
            return VXMAPI_ERR_CLIENT;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? int32_t(VXMAPI_SENT_CLIENT) : int32_t(VXMAPI_ERR_CLIENT);
}

} // namespace

extern "C" {

int32_t _vexomapi_init(intptr_t, intptr_t, const char* access)
{
    try {
        if (!access || std::strcmp(access, kAccess) != 0)
            return VXMAPI_ERR_ACCESS;
        State& s = Library();
        std::lock_guard guard(s.lock);
        const int32_t h = s.next++;
        s.mails[h];
        return h;
    } catch (...) {
        return VXMAPI_ERR_ARGUMENT;
    }
}

int32_t _vexomapi_release(int32_t h)
{
    try {
        State& s = Library();
        std::lock_guard guard(s.lock);
        return s.mails.erase(h) ? int32_t(VXMAPI_OK) : int32_t(VXMAPI_ERR_HANDLE);
    } catch (...) {
        return VXMAPI_ERR_HANDLE;
    }
}

int32_t _vexomapi_getMAPITypes(int32_t h, vexomapi_method_callback callback, void* user)
{
    {
        // The callback runs outside the lock: it may call the library again.
        const int32_t known = WithMail(h, [](Mail&) { return int32_t(VXMAPI_OK); });
        if (known != VXMAPI_OK)
            return known;
    }
    if (!callback)
        return VXMAPI_ERR_ARGUMENT;
    try {
        for (const Method& method : kMethods) {
            vexomapi_method entry{};
            entry.number = method.number;
            std::snprintf(entry.name, sizeof entry.name, "%s", method.name);
            callback(1, &entry, user);
        }
        return VXMAPI_OK;
    } catch (...) {
        return VXMAPI_ERR_ARGUMENT;
    }
}

int32_t _vexomapi_setMAPIPriority(int32_t h, int32_t method, int32_t priority)
{
    return WithMail(h, [&](Mail& m) {
        if (method < 1 || method > 99)
            return int32_t(VXMAPI_ERR_ARGUMENT);
        m.priorities[method] = priority;
        return int32_t(VXMAPI_OK);
    });
}

int32_t _vexomapi_setMailTitle(int32_t h, const char* subject)
{
    return WithMail(h, [&](Mail& m) {
        m.subject = Utf8(subject);
        return int32_t(VXMAPI_OK);
    });
}

int32_t _vexomapi_addRecipient(int32_t h, const char* address)
{
    return AddAddress(h, address, &Mail::to);
}

int32_t _vexomapi_addCC(int32_t h, const char* address)
{
    return AddAddress(h, address, &Mail::cc);
}

int32_t _vexomapi_addBCC(int32_t h, const char* address)
{
    return AddAddress(h, address, &Mail::bcc);
}

int32_t _vexomapi_setBodyText(int32_t h, const char* body)
{
    return WithMail(h, [&](Mail& m) {
        m.body = Utf8(body);
        return int32_t(VXMAPI_OK);
    });
}

int32_t _vexomapi_setPriority(int32_t h, int32_t priority)
{
    return WithMail(h, [&](Mail& m) {
        if (priority < 1 || priority > 5)
            return int32_t(VXMAPI_ERR_ARGUMENT);
        m.priority = priority;
        return int32_t(VXMAPI_OK);
    });
}

int32_t _vexomapi_setTextFormat(int32_t h, int32_t html)
{
    return WithMail(h, [&](Mail& m) {
        m.html = html != 0;
        return int32_t(VXMAPI_OK);
    });
}

int32_t _vexomapi_setNotification(int32_t h, int32_t on)
{
    return WithMail(h, [&](Mail& m) {
        m.notification = on != 0;
        return int32_t(VXMAPI_OK);
    });
}

int32_t _vexomapi_setReturnReceipt(int32_t h, int32_t on)
{
    return WithMail(h, [&](Mail& m) {
        m.receipt = on != 0;
        return int32_t(VXMAPI_OK);
    });
}

int32_t _vexomapi_addAttachement(int32_t h, const char* path)
{
    return WithMail(h, [&](Mail& m) {
        const std::string p = Utf8(path);
        if (p.empty())
            return int32_t(VXMAPI_ERR_ARGUMENT);
        m.attachments.push_back(p);
        return int32_t(VXMAPI_OK);
    });
}

int32_t _vexomapi_sendMail(int32_t h)
{
    // The mail is copied out of the library's state, so the transfer does not hold the lock.
    Mail mail;
    const int32_t known = WithMail(h, [&](Mail& m) {
        mail = m;
        return int32_t(VXMAPI_OK);
    });
    if (known != VXMAPI_OK)
        return known;
    try {
        if (mail.refusedAddress)
            return VXMAPI_ERR_ADDRESS;
        if (mail.to.empty() && mail.cc.empty() && mail.bcc.empty())
            return VXMAPI_ERR_NORECIPIENT;
        std::map<int, int> order = {{1, 10}, {2, 20}, {4, 40}};
        for (const auto& [method, priority] : mail.priorities)
            order[method] = priority;
        std::vector<std::pair<int, int>> tries; // (priority, method)
        for (const auto& [method, priority] : order)
            if (priority < 99)
                tries.emplace_back(priority, method);
        std::sort(tries.begin(), tries.end());
        int32_t result = VXMAPI_ERR_NOMETHOD;
        for (const auto& [priority, method] : tries) {
            if (method == 1) {
                if (mail.host.empty())
                    continue;
                result = SendSmtp(mail);
            } else {
                result = SendClient(mail, method != 4);
            }
            if (result > 0)
                return result;
        }
        return result;
    } catch (...) {
        return VXMAPI_ERR_ARGUMENT;
    }
}

int32_t _vexomapi_setMailHost(int32_t h, const char* host, int32_t port, const char* senderAddress, const char* senderName)
{
    return WithMail(h, [&](Mail& m) {
        if (port < 1 || port > 65535)
            return int32_t(VXMAPI_ERR_ARGUMENT);
        m.host = Utf8(host);
        m.port = port;
        m.sender = Utf8(senderAddress);
        m.senderName = Utf8(senderName);
        return ValidAddress(m.sender) ? int32_t(VXMAPI_OK) : int32_t(VXMAPI_ERR_ADDRESS);
    });
}

int32_t _vexomapi_setSMTPData(int32_t h, const char* user, const char* password)
{
    return WithMail(h, [&](Mail& m) {
        m.user = Utf8(user);
        Wipe(m.password);
        m.password = Utf8(password);
        return int32_t(VXMAPI_OK);
    });
}

int32_t _vexomapi_setProxyData(int32_t h, const char* host, int32_t port, const char* user, const char* password)
{
    return WithMail(h, [&](Mail& m) {
        if (host && *host && (port < 1 || port > 65535))
            return int32_t(VXMAPI_ERR_ARGUMENT);
        m.proxyHost = Utf8(host);
        m.proxyPort = port;
        m.proxyUser = Utf8(user);
        Wipe(m.proxyPassword);
        m.proxyPassword = Utf8(password);
        return int32_t(VXMAPI_OK);
    });
}

int32_t _vexomapi_getDLLVersion(void)
{
    return 100;
}

} // extern "C"
