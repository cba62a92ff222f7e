/* Preloaded into a program under test: kills it with SIGKILL just before its Nth write to a
 * regular file (TESS_CRASH_AT_WRITE=N), or counts those writes and leaves the count in
 * TESS_WRITE_COUNT_FILE when the program ends. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

static long crashAt = -1;
static long writes = 0;

__attribute__((constructor)) static void start(void)
{
    const char *n = getenv("TESS_CRASH_AT_WRITE");
    if (n)
        crashAt = atol(n);
}

__attribute__((destructor)) static void finish(void)
{
    const char *file = getenv("TESS_WRITE_COUNT_FILE");
    FILE *out = file ? fopen(file, "w") : NULL;
    if (out) {
        fprintf(out, "%ld\n", writes);
        fclose(out);
    }
}

static void beforeWrite(int fd)
{
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return;
    if (++writes == crashAt)
        kill(getpid(), SIGKILL);
}

#define REAL(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

ssize_t write(int fd, const void *buf, size_t n)
{
    beforeWrite(fd);
    return REAL(write)(fd, buf, n);
}

ssize_t pwrite(int fd, const void *buf, size_t n, off_t at)
{
    beforeWrite(fd);
    return REAL(pwrite)(fd, buf, n, at);
}

ssize_t pwrite64(int fd, const void *buf, size_t n, off64_t at)
{
    beforeWrite(fd);
    return REAL(pwrite64)(fd, buf, n, at);
}

ssize_t writev(int fd, const struct iovec *iov, int count)
{
    beforeWrite(fd);
    return REAL(writev)(fd, iov, count);
}

ssize_t pwritev(int fd, const struct iovec *iov, int count, off_t at)
{
    beforeWrite(fd);
    return REAL(pwritev)(fd, iov, count, at);
}
