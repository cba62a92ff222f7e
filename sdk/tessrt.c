/*
 * The counted-string runtime. It is one shared library in the process, so a
 * string allocated by a module library can be released by the desktop and the
 * other way round: both reach the same allocator through it.
 */
#include "sdk/tessellan_sdk.h"

#include <stdlib.h>
#include <string.h>

/* The desktop has one GUI thread, but a module may start threads of its own. */
static long live_count;

static TessStringHeader *header_of(const char *s)
{
    return (TessStringHeader *)(void *)((char *)(uintptr_t)s - TESS_STRING_HEADER_SIZE);
}

const char *tess_str_new(const char *bytes, int32_t length)
{
    if (bytes == NULL || length <= 0)
        return NULL;
    char *block = malloc(TESS_STRING_HEADER_SIZE + (size_t)length + 1);
    if (block == NULL)
        abort();
    TessStringHeader *header = (TessStringHeader *)(void *)block;
    header->refcount = 1;
    header->length = length;
    char *text = block + TESS_STRING_HEADER_SIZE;
    memcpy(text, bytes, (size_t)length);
    text[length] = '\0';
    __atomic_add_fetch(&live_count, 1, __ATOMIC_RELAXED);
    return text;
}

const char *tess_str_from_cstr(const char *text)
{
    if (text == NULL)
        return NULL;
    size_t length = strlen(text);
    if (length > INT32_MAX)
        abort();
    return tess_str_new(text, (int32_t)length);
}

const char *tess_str_addref(const char *s)
{
    if (s == NULL)
        return s;
    TessStringHeader *header = header_of(s);
    if (__atomic_load_n(&header->refcount, __ATOMIC_RELAXED) != TESS_STRING_CONSTANT_REFCOUNT)
        __atomic_add_fetch(&header->refcount, 1, __ATOMIC_RELAXED);
    return s;
}

void tess_str_release(const char *s)
{
    if (s == NULL)
        return;
    TessStringHeader *header = header_of(s);
    /* A constant may sit in read-only memory: it is only ever read. */
    if (__atomic_load_n(&header->refcount, __ATOMIC_RELAXED) == TESS_STRING_CONSTANT_REFCOUNT)
        return;
    if (__atomic_sub_fetch(&header->refcount, 1, __ATOMIC_ACQ_REL) == 0) {
        __atomic_sub_fetch(&live_count, 1, __ATOMIC_RELAXED);
        free(header);
    }
}

void tess_str_assign(const char **dest, const char *s)
{
    if (dest == NULL)
        return;
    /* Reference first: assigning a variable its own value must not free it. */
    tess_str_addref(s);
    const char *old = *dest;
    *dest = s;
    tess_str_release(old);
}

int32_t tess_str_length(const char *s)
{
    return s == NULL ? 0 : header_of(s)->length;
}

const char *tess_str_text(const char *s)
{
    return s == NULL ? "" : s;
}

long tess_str_live_count(void)
{
    return __atomic_load_n(&live_count, __ATOMIC_RELAXED);
}

static const TessHost *host;

void tess_host_register(const TessHost *h)
{
    host = h;
}

int32_t tess_current_language(void)
{
    return host != NULL && host->currentLanguage != NULL ? host->currentLanguage() : 0;
}

int32_t tess_set_language(int32_t id)
{
    return host != NULL && host->setLanguage != NULL ? host->setLanguage(id) : 0;
}
