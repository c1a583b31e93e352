#pragma once
/* libVXMAPI32.so: the maker's mail library. A caller builds one mail per library handle
 * (subject, body, recipients, attachments), says which delivery methods it prefers and sends.
 *
 * METHODS (reported by _vexomapi_getMAPITypes, kind 1 per method):
 *   1 "indy"        the library's own transfer: SMTP (libcurl) to the host of _vexomapi_setMailHost;
 *                   port 465 speaks TLS from the start, any other port upgrades with STARTTLS when
 *                   the server offers it, and insists on it once a login is set (_vexomapi_setSMTPData)
 *   2 "mapi"        the desktop's mail client (xdg-email), with the attachments
 *   4 "mailto uri"  the desktop's mail client (xdg-email), without attachments
 * Any other method number is handed to the desktop's mail client like 2. A method's priority is
 * ten times its number until the caller sets one; smaller goes first, 99 and above is never used.
 * _vexomapi_sendMail tries the methods in that order and stops at the first that delivers.
 *
 * TEXTS are 8-bit, Windows-1252, NUL-terminated; a null pointer reads as the empty text. Addresses
 * are plain addresses ("name@example.org"); one with blanks, control or special characters is
 * refused, so no text of a caller can add header lines or options of the mail client.
 *
 * RESULTS: 0 success; _vexomapi_sendMail gives the method kind that delivered (1 sent by SMTP,
 * 2 handed to the mail client) or a negative VXMAPI_ERR_*. Secrets (the SMTP and proxy
 * passwords) are kept only in memory, never written to a log or to standard error, and are
 * wiped when the handle is released. No exception leaves the library. */

#include <stdint.h>

/* The library exports what this header declares; its version script hides everything else. */
#pragma GCC visibility push(default)
#ifdef __cplusplus
extern "C" {
#endif

enum {
    VXMAPI_SENT_SMTP = 1,
    VXMAPI_SENT_CLIENT = 2,
    VXMAPI_OK = 0,
    VXMAPI_ERR_NORECIPIENT = -1,
    VXMAPI_ERR_NOMETHOD = -2, /* no method left to try */
    VXMAPI_ERR_TRANSFER = -3, /* the SMTP transfer failed */
    VXMAPI_ERR_CLIENT = -4,   /* the mail client could not be started or failed */
    VXMAPI_ERR_HANDLE = -5,
    VXMAPI_ERR_ATTACHMENT = -6, /* an attachment could not be read */
    VXMAPI_ERR_ADDRESS = -7,    /* a refused address, or no sender for SMTP */
    VXMAPI_ERR_ARGUMENT = -9,
    VXMAPI_ERR_ACCESS = -10 /* _vexomapi_init: wrong access text */
};

/* The method entry handed to the method callback; valid during the call only. */
typedef struct vexomapi_method {
    uint16_t reserved;
    uint16_t number;
    char name[60]; /* NUL-terminated */
} vexomapi_method;

typedef int32_t (*vexomapi_method_callback)(uint16_t kind, const vexomapi_method* entry, void* user);

/* The window handles are the caller's (0 for none); the library opens no window of its own. */
int32_t _vexomapi_init(intptr_t applicationWindow, intptr_t ownerWindow, const char* access);
int32_t _vexomapi_release(int32_t h);
int32_t _vexomapi_getMAPITypes(int32_t h, vexomapi_method_callback callback, void* user);
int32_t _vexomapi_setMAPIPriority(int32_t h, int32_t method, int32_t priority);
int32_t _vexomapi_setMailTitle(int32_t h, const char* subject);
int32_t _vexomapi_addRecipient(int32_t h, const char* address);
int32_t _vexomapi_addCC(int32_t h, const char* address);
int32_t _vexomapi_addBCC(int32_t h, const char* address);
int32_t _vexomapi_setBodyText(int32_t h, const char* body);
/* 1 high, 3 normal (the default), 5 low. */
int32_t _vexomapi_setPriority(int32_t h, int32_t priority);
/* 0 plain text (the default), 1 HTML. */
int32_t _vexomapi_setTextFormat(int32_t h, int32_t html);
/* Asks for a read notification (1) or not (0). */
int32_t _vexomapi_setNotification(int32_t h, int32_t on);
/* Asks for a delivery receipt (1) or not (0). */
int32_t _vexomapi_setReturnReceipt(int32_t h, int32_t on);
int32_t _vexomapi_addAttachement(int32_t h, const char* path);
int32_t _vexomapi_sendMail(int32_t h);
int32_t _vexomapi_setMailHost(int32_t h, const char* host, int32_t port, const char* senderAddress, const char* senderName);
/* The SMTP login; an empty user means none. */
int32_t _vexomapi_setSMTPData(int32_t h, const char* user, const char* password);
/* An HTTP proxy that the SMTP connection tunnels through; an empty host means none. */
int32_t _vexomapi_setProxyData(int32_t h, const char* host, int32_t port, const char* user, const char* password);
int32_t _vexomapi_getDLLVersion(void); /* release * 100 + minor */

#ifdef __cplusplus
}
#endif
#pragma GCC visibility pop
