#include "sdk/tessellan_password.h"

#include <sodium.h>
#include <string.h>

_Static_assert(TESS_PASSWORD_HASH_SIZE == crypto_pwhash_STRBYTES, "hash text size");

static int ready(void)
{
    return sodium_init() >= 0;
}

int32_t tess_password_hash(const char *password, int32_t length, char out[TESS_PASSWORD_HASH_SIZE])
{
    if (out == NULL)
        return 0;
    out[0] = '\0';
    if (password == NULL || length <= 0 || !ready())
        return 0;
    /* Interactive limits: about a tenth of a second per login on an office machine. */
    return crypto_pwhash_str(out, password, (unsigned long long)length,
                             crypto_pwhash_OPSLIMIT_INTERACTIVE,
                             crypto_pwhash_MEMLIMIT_INTERACTIVE) == 0;
}

int32_t tess_password_verify(const char *hash, const char *password, int32_t length)
{
    if (hash == NULL || password == NULL || length < 0 || !ready() || !tess_password_is_hash(hash))
        return 0;
    return crypto_pwhash_str_verify(hash, password, (unsigned long long)length) == 0;
}

int32_t tess_password_is_hash(const char *text)
{
    return text != NULL && strncmp(text, "$argon2", 7) == 0 &&
           strlen(text) < TESS_PASSWORD_HASH_SIZE;
}
