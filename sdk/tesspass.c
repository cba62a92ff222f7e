/*
 * Turns passwords into libsodium hash text, checks them against it, and derives a keyed number
 * from a hash and a password. The functions that call libsodium make sure through ready() that it
 * is initialised. Failure is reported as 0, or as -1 by the locator.
 */
#include "sdk/tessellan_password.h"

#include <sodium.h>
#include <string.h>

_Static_assert(TESS_PASSWORD_HASH_SIZE == crypto_pwhash_STRBYTES, "hash text size");

/* sodium_init returns 1 when it has already run, so calling this each time is fine and only a
   negative result is failure. */
static int ready(void)
{
    return sodium_init() >= 0;
}

int32_t tess_password_hash(const char *password, int32_t length, char out[TESS_PASSWORD_HASH_SIZE])
{
    if (out == NULL)
        return 0;
    /* A caller that ignores the result then reads an empty string, not leftover bytes. */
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

static int keyed(const unsigned char *key, const void *text, size_t length, uint32_t *out)
{
    unsigned char digest[16];
    if (crypto_generichash(digest, sizeof digest, text, length, key,
                           TESS_PASSWORD_LOCATOR_KEY_SIZE) != 0)
        return 0;
    *out = (uint32_t)digest[0] | (uint32_t)digest[1] << 8 | (uint32_t)digest[2] << 16;
    return 1;
}

int32_t tess_password_locator(const unsigned char *key, int32_t keyLength, const char *hash,
                              const char *password, int32_t length)
{
    _Static_assert(TESS_PASSWORD_LOCATOR_KEY_SIZE >= crypto_generichash_KEYBYTES_MIN &&
                       TESS_PASSWORD_LOCATOR_KEY_SIZE <= crypto_generichash_KEYBYTES_MAX,
                   "locator key size");
    uint32_t tie, bits;
    if (key == NULL || keyLength != TESS_PASSWORD_LOCATOR_KEY_SIZE || hash == NULL ||
        hash[0] == '\0' || password == NULL || length <= 0 || !ready() ||
        !keyed(key, hash, strlen(hash), &tie) || !keyed(key, password, (size_t)length, &bits))
        return -1;
    /* The low 23 bits of tie and 8 bits of the password digest make 31 bits, so the result never
       collides with -1. Tie 0x812345 and bits 0xab give 0x012345ab. */
    return (int32_t)((tie & 0x7fffff) << 8 | (bits & 0xff));
}
