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

#ifdef __cplusplus
}
#endif

#endif /* TESSELLAN_PASSWORD_H */
