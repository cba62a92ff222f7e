/*
 * Password hashing for the users and companies tables.
 *
 * Passwords are never stored: user.db and comp.db hold a one-way, salted, deliberately
 * slow hash (Argon2id) in its text form, at most TESS_PASSWORD_HASH_SIZE - 1 characters.
 * Module libraries that maintain these tables hash with the same functions, linking
 * libtesspass. An empty password is never hashed: an empty field means "no password".
 */
#ifndef TESSELLAN_PASSWORD_H
#define TESSELLAN_PASSWORD_H

#include "sdk/tessellan_sdk.h"

#ifdef __cplusplus
extern "C" {
#endif

#define TESS_PASSWORD_HASH_SIZE 128

/* Writes the hash of `length` bytes of `password` (UTF-8) into `out`, zero-terminated.
 * Returns 1 on success, 0 when the password is empty or hashing failed. */
TESS_API int32_t tess_password_hash(const char *password, int32_t length,
                                    char out[TESS_PASSWORD_HASH_SIZE]);

/* 1 when `password` is the one `hash` was made from; 0 otherwise, also for a text that
 * is not a hash of ours. */
TESS_API int32_t tess_password_verify(const char *hash, const char *password, int32_t length);

/* 1 when `text` has the form of a stored hash (as opposed to a password in the clear). */
TESS_API int32_t tess_password_is_hash(const char *text);

#define TESS_PASSWORD_LOCATOR_KEY_SIZE 32

/* The locator stored beside `hash` (the stored hash of `password`) in user.db, so that a
 * login by password alone gives the slow check only to the rows sharing it: 8 bits of a
 * keyed hash of the password, below 23 bits of a keyed hash of `hash` that tie the locator
 * to the hash it was written with (0 .. 2^31 - 1). So few bits of the password are shared
 * by a great many passwords, and without the installation's key (never stored with the
 * hashes) they say nothing at all. A locator whose upper bits do not match its row's hash
 * was written under another key or left behind by a writer that changed the hash: it
 * tells nothing. -1 when an argument is empty or the key is not
 * TESS_PASSWORD_LOCATOR_KEY_SIZE bytes. */
TESS_API int32_t tess_password_locator(const unsigned char *key, int32_t keyLength,
                                       const char *hash, const char *password, int32_t length);

#ifdef __cplusplus
}
#endif

#endif /* TESSELLAN_PASSWORD_H */
