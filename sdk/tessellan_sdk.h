/*
 * The interface between the Tessellan desktop and its module libraries.
 *
 * A module library is a shared object named after its option code with ".dll"
 * appended (gl03.dll). The desktop loads it, calls one export and unloads it
 * again, so a library must leave nothing behind that could be called later.
 *
 * Everything here is plain C and depends on libc only; C++ code includes it
 * as well. Strings crossing the boundary are counted strings owned by the
 * string runtime library (libtessrt), which the desktop and every module
 * library link, so either side may release what the other allocated.
 */
#ifndef TESSELLAN_SDK_H
#define TESSELLAN_SDK_H

#include <stddef.h>
#include <stdint.h>

#if defined(__GNUC__)
#define TESS_API __attribute__((visibility("default")))
#else
#define TESS_API
#endif

#ifdef __cplusplus
#define TESS_EXTERN_C extern "C"
#else
#define TESS_EXTERN_C
#endif

/* Marks a module library's export: C linkage, visible even under -fvisibility=hidden. */
#define TESS_MODULE_EXPORT TESS_EXTERN_C TESS_API

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Counted strings.
 *
 * A string is a pointer to its first byte of UTF-8 text. In front of the text
 * lie two 32-bit fields, behind it a terminating zero byte:
 *
 *     offset -8  int32_t  reference count (-1: a constant, never released)
 *     offset -4  int32_t  length in bytes, without the terminating zero
 *     offset  0  char[]   the text, then '\0'
 *
 * The empty string is the null pointer; no counted string has length 0.
 * Strings are never modified in place, so a reference may be shared freely.
 */

#define TESS_STRING_HEADER_SIZE 8
#define TESS_STRING_CONSTANT_REFCOUNT (-1)

/* The header in front of the text, for code that inspects strings directly. */
typedef struct TessStringHeader
{
    int32_t refcount;
    int32_t length;
} TessStringHeader;

/*
 * Defines `name`, a constant counted string (reference count -1) in static
 * storage. Adding or dropping references to it does nothing, so it can be put
 * into any string slot. The literal must not be empty: the empty string is null.
 */
#define TESS_CONST_STRING(name, literal)                                                           \
    static const struct                                                                            \
    {                                                                                              \
        int32_t refcount;                                                                          \
        int32_t length;                                                                            \
        char text[sizeof(literal)];                                                                \
    } name##_counted = {TESS_STRING_CONSTANT_REFCOUNT, (int32_t)(sizeof(literal) - 1), literal};   \
    static const char *const name = name##_counted.text

/*
 * A new string holding `length` bytes from `bytes` (which need not end in a
 * zero and may contain zeros), reference count 1. A length of 0 or less, or
 * null bytes, gives null, the empty string. Aborts when memory runs out.
 */
TESS_API const char *tess_str_new(const char *bytes, int32_t length);

/* tess_str_new() over a zero-terminated text; null gives null. */
TESS_API const char *tess_str_from_cstr(const char *text);

/* Takes one more reference; returns `s`. Null and constants are returned unchanged. */
TESS_API const char *tess_str_addref(const char *s);

/* Drops one reference and frees the string when none is left. Null and constants are ignored. */
TESS_API void tess_str_release(const char *s);

/* Stores `s` into the variable `*dest` with a reference of its own, dropping the old value. */
TESS_API void tess_str_assign(const char **dest, const char *s);

/* Length in bytes; 0 for null. */
TESS_API int32_t tess_str_length(const char *s);

/* The zero-terminated text; "" for null, so the result can always be read. */
TESS_API const char *tess_str_text(const char *s);

/* Strings the runtime has allocated and not yet freed, in this process: for leak checks. */
TESS_API long tess_str_live_count(void);

/*
 * The shared localisation runtime. A module library may change the desktop's current
 * language (10 English, 21062 French); the desktop registers itself as the host at
 * start-up and catches up with the language after every call.
 */
typedef struct TessHost
{
    int32_t (*currentLanguage)(void);
    int32_t (*setLanguage)(int32_t id); /* 1 when the language exists and is current */
} TessHost;

/* Installs the host (the desktop); null removes it. The table is not copied. */
TESS_API void tess_host_register(const TessHost *host);
/* The current language id; 0 when no host is registered. */
TESS_API int32_t tess_current_language(void);
/* Makes `id` the current language; 0 when there is no host or no such language. */
TESS_API int32_t tess_set_language(int32_t id);

/*
 * The session record.
 *
 * A copy of the desktop's session record goes by value into every call of a
 * module library. It is 17 slots in this order, each the size of a pointer:
 * on a 32-bit build that is 68 bytes of 32-bit slots; on a 64-bit build a
 * pointer cannot fit into 32 bits, so the integer slots widen with it.
 * Integer slots hold 32-bit values. String slots hold counted strings that
 * belong to the desktop: a library that keeps one beyond the call takes its
 * own reference.
 */
typedef struct TLinkSection
{
    const char *EmployeeCode; /* employee preset of the time clock; empty from the desktop */
    const char *UserName;
    const char *Spare1;
    const char *CompanyCode; /* decimal, no leading zeros: "1" */
    const char *CompanyName;
    intptr_t LanguageId; /* 10 English, 21062 French */
    const char *Spare2;
    const char *Spare3;
    const char *CustomerFlag;  /* empty until the first-run password is set, then "y" */
    const char *ProgramFolder; /* Windows form, no trailing backslash: e:\tsdesk\bin */
    const char *DataFolder;    /* Windows form, no trailing backslash: e:\tsdesk\data */
    const char *Spare4;
    const char *Spare5;
    const char *Spare6;
    intptr_t SessionId; /* row of session.DB held by this running desktop; 0 before login */
    intptr_t UserDetail;
    const char *CallContext; /* argument of the call in progress: "gl", "ap", a client code */
} TLinkSection;

#define TESS_LINK_SECTION_SLOTS 17

#ifdef __cplusplus
static_assert(sizeof(TLinkSection) == TESS_LINK_SECTION_SLOTS * sizeof(void *),
              "TLinkSection must be 17 pointer-sized slots");
#else
_Static_assert(sizeof(TLinkSection) == TESS_LINK_SECTION_SLOTS * sizeof(void *),
               "TLinkSection must be 17 pointer-sized slots");
#endif

/*
 * Exports.
 *
 * Every export uses the platform's one C calling convention, so no convention
 * attribute appears here. The libraries this ABI once described took their
 * arguments callee-popped (stdcall); x86-64 and AArch64 Linux have a single
 * convention and ignore such attributes, and a record larger than 16 bytes is
 * passed there in memory, copied by the caller with slot 1 at the lowest
 * address, which is the order the record always had. Caller and callee agree
 * because both are built against this header; libraries built for the old
 * platform are never loaded.
 */

#define TESS_EXPORT_SHOW_DLL_FORM "ShowDllForm"
#define TESS_EXPORT_GET_EMPLOYEE "PaGetEmployee" /* in pagetemp.dll */
#define TESS_EXPORT_GET_CLIENT "ArGetClient"     /* in argetcli.dll */
#define TESS_EXPORT_GET_FILE "TbGetDoss"         /* in tbgetfile.dll */
#define TESS_EXPORT_GET_TASK "TbGetTask1"        /* in tbgettask.dll */

/*
 * Runs the option and returns once every window of the library is closed.
 * 0 means the library refused to run it for this session; any other value
 * means it ran. All 32 bits of the result count.
 */
typedef int32_t (*TShowDllForm)(TLinkSection Link);

/*
 * The text lookups of the time clock. `Result` points to the caller's
 * variable, null on entry; the library stores the chosen code there as a
 * counted string with a reference for the caller (tess_str_assign), or leaves
 * it null when nothing was chosen. The caller releases it.
 */
typedef void (*TPaGetEmployee)(const char **Result, TLinkSection Link);
typedef void (*TArGetClient)(const char **Result, TLinkSection Link);
typedef void (*TTbGetTask1)(const char **Result, TLinkSection Link);

/* The file lookup: the client is in Link.CallContext; returns the file number, 0 for none. */
typedef int32_t (*TTbGetDoss)(TLinkSection Link);

/*
 * Prototypes for the libraries that define these exports: a definition that
 * strays from the type is a compile error, and the declaration gives it C
 * linkage and default visibility. The desktop never calls them by name.
 */
TESS_API int32_t ShowDllForm(TLinkSection Link);
TESS_API void PaGetEmployee(const char **Result, TLinkSection Link);
TESS_API void ArGetClient(const char **Result, TLinkSection Link);
TESS_API int32_t TbGetDoss(TLinkSection Link);
TESS_API void TbGetTask1(const char **Result, TLinkSection Link);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* TESSELLAN_SDK_H */
