/* The file-system watch of the fuzz targets (see file_guard.h).  The C
 * library's functions are replaced by definitions of the same name in the
 * fuzz executable, which the dynamic linker prefers for the game code and
 * for the C++ library alike; each checks the path and hands over to the
 * C library's own function, found with dlsym(RTLD_NEXT). */

#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

/* The size of every path buffer here; a path that does not fit fails normalisation, and check
   treats that as outside. */
#define GUARD_PATH_MAX 8192

/* Set by vantorix_guard_arm, cleared by disarm, check and refuse; while it is 0 every wrapper only
   hands over to the C library. */
static int armed;
static int strict_reads;
/* The normalised allowed folder, without trailing separator, that inside_allowed compares against. */
static char allowed[GUARD_PATH_MAX];
/* Set by vantorix_guard_set_artifacts; while artifact_dir is empty no file in an artifact folder
   is accepted. */
static char artifact_dir[GUARD_PATH_MAX];
static char artifact_name_prefix[GUARD_PATH_MAX];
static char exact_artifact[GUARD_PATH_MAX];

/* A relative path is first joined to the working folder. From /a/b, the path ../c/./d becomes
   /a/b/../c/./d; parts a and b give /a/b, .. takes it back to /a, and c and d give /a/c/d. */
int vantorix_guard_normal_path(const char* path, char* out, unsigned long size) {
  char joined[GUARD_PATH_MAX];
  if (path[0] == '/') {
    if (strlen(path) >= sizeof joined) return 0;
    strcpy(joined, path);
  } else {
    char cwd[GUARD_PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) return 0;
    if (snprintf(joined, sizeof joined, "%s/%s", cwd, path) >= (int)sizeof joined) return 0;
  }
  /* Parts are copied one by one; ".." removes the last one written. */
  unsigned long length = 0;
  const char* p = joined;
  while (*p) {
    while (*p == '/') ++p;
    const char* end = p;
    while (*end && *end != '/') ++end;
    const unsigned long part = (unsigned long)(end - p);
    /* Empty parts from repeated or trailing slashes and "." parts add nothing. */
    if (part == 0 || (part == 1 && p[0] == '.')) {
      /* nothing */
    } else if (part == 2 && p[0] == '.' && p[1] == '.') {
      while (length > 0 && out[length - 1] != '/') --length;
      /* Steps back over the last written part and then its slash, so /a/b becomes /a; at the root
         length stays 0, so /.. normalises to /. */
      if (length > 0) --length;
    } else {
      /* Room for the slash, the part and the terminator; a result that would not fit returns 0
         instead of being truncated. */
      if (length + 1 + part + 1 > size) return 0;
      out[length++] = '/';
      memcpy(out + length, p, part);
      length += part;
    }
    p = end;
  }
  /* A path with no parts left, such as / or /a/.., is the root. */
  if (length == 0) {
    if (size < 2) return 0;
    out[length++] = '/';
  }
  out[length] = '\0';
  return 1;
}

/* Prefix out/run- gives folder out and name prefix run-; prefix run- gives the working folder and
   run-; an empty prefix gives the working folder and no name prefix. */
void vantorix_guard_set_artifacts(const char* prefix, const char* exact) {
  char normal[GUARD_PATH_MAX];
  /* "DIR/" puts files into DIR; "DIR/name-" prefixes their names too. */
  const char* slash = strrchr(prefix, '/');
  char folder[GUARD_PATH_MAX];
  if (slash) {
    snprintf(folder, sizeof folder, "%.*s", (int)(slash - prefix), prefix);
    snprintf(artifact_name_prefix, sizeof artifact_name_prefix, "%s", slash + 1);
  } else {
    folder[0] = '\0';
    snprintf(artifact_name_prefix, sizeof artifact_name_prefix, "%s", prefix);
  }
  /* If the folder cannot be normalised, artifact_dir keeps its earlier value. */
  if (vantorix_guard_normal_path(folder[0] ? folder : ".", normal, sizeof normal))
    snprintf(artifact_dir, sizeof artifact_dir, "%s", normal);
  /* Cleared first, so a call with null exact drops any exact path set before. */
  exact_artifact[0] = '\0';
  if (exact && vantorix_guard_normal_path(exact, normal, sizeof normal))
    snprintf(exact_artifact, sizeof exact_artifact, "%s", normal);
}

void vantorix_guard_arm(const char* folder, int strict) {
  /* Aborts instead of arming with no allowed folder. */
  if (!vantorix_guard_normal_path(folder, allowed, sizeof allowed)) abort();
  strict_reads = strict;
  armed = 1;
}

void vantorix_guard_disarm(void) { armed = 0; }

static int inside_allowed(const char* normal) {
  const size_t n = strlen(allowed);
  /* The boundary test keeps /tmp/box from admitting /tmp/boxer; an equal path is the folder
     itself. */
  return strncmp(normal, allowed, n) == 0 && (normal[n] == '\0' || normal[n] == '/');
}

/* libFuzzer names its files crash-, leak-, timeout-, oom-, slow-unit- ... */
static int is_artifact(const char* normal) {
  /* Accepted: the exact path, or a file directly in artifact_dir named by the name prefix and then
     a kind. For folder /w and prefix run-, /w/run-crash-1 passes, and /w/sub/run-crash-1 fails the
     slash test. */
  if (exact_artifact[0] && strcmp(normal, exact_artifact) == 0) return 1;
  const size_t n = strlen(artifact_dir);
  if (!artifact_dir[0] || strncmp(normal, artifact_dir, n) != 0 || normal[n] != '/') return 0;
  const char* name = normal + n + 1;
  if (strchr(name, '/')) return 0;
  const size_t p = strlen(artifact_name_prefix);
  if (strncmp(name, artifact_name_prefix, p) != 0) return 0;
  name += p;
  static const char* const kinds[] = {"crash-", "leak-", "timeout-", "oom-", "slow-unit-", "mismatch-"};
  for (size_t i = 0; i < sizeof kinds / sizeof kinds[0]; ++i)
    if (strncmp(name, kinds[i], strlen(kinds[i])) == 0) return 1;
  return 0;
}

/* The path `path` taken relative to the folder open as `dirfd`. */
static int at_path(int dirfd, const char* path, char* out, size_t size) {
  /* Absolute paths, and paths relative to the working folder, go on unchanged; normal_path adds
     the working folder later. */
  if (path[0] == '/' || dirfd == AT_FDCWD) {
    if (strlen(path) >= size) return 0;
    strcpy(out, path);
    return 1;
  }
  char link[64], folder[GUARD_PATH_MAX];
  snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
  /* The descriptor's folder is read back through /proc; readlink writes no terminator, hence the
     reserved byte. An unreadable descriptor returns 0, which check treats as outside. */
  const ssize_t length = readlink(link, folder, sizeof folder - 1);
  if (length <= 0) return 0;
  folder[length] = '\0';
  return snprintf(out, size, "%s/%s", folder, path) < (int)size;
}

static void check(const char* call, int dirfd, const char* path, int writes) {
  /* Nothing is checked while disarmed or for a null path, and reads are checked only in strict
     mode. */
  if (!armed || !path || (!writes && !strict_reads)) return;
  char full[GUARD_PATH_MAX], normal[GUARD_PATH_MAX];
  /* Passes only a path that resolves inside the allowed folder, or a write to a libFuzzer
     artifact. Normalisation is lexical: symbolic links on the path are not followed. */
  if (at_path(dirfd, path, full, sizeof full) && vantorix_guard_normal_path(full, normal, sizeof normal) &&
      (inside_allowed(normal) || (writes && is_artifact(normal))))
    return;
  /* Disarmed before reporting, so file calls made while reporting and during the crash handling
     after abort go straight through instead of aborting again. */
  armed = 0;
  fprintf(stderr, "\n==FILE GUARD== %s(\"%s\") reaches outside %s (%s)\n", call, path, allowed,
          writes ? "write" : "read");
  abort();
}

/* Each wrapper keeps its own static pointer to the next definition of its name after this
   executable, looked up on its first call. */
#define REAL(name) \
  static __typeof__(&name) real_##name; \
  if (!real_##name) real_##name = (__typeof__(&name))dlsym(RTLD_NEXT, #name)

static int open_writes(int flags) {
  /* O_TMPFILE spans several bits, among them those of O_DIRECTORY, so all of them must be set;
     testing any one bit would also count a plain directory open as a write. */
  return (flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC | O_APPEND)) ||
         (flags & O_TMPFILE) == O_TMPFILE;
}

/* w, a or + anywhere in the mode counts as writing; a null mode counts as reading. */
static int mode_writes(const char* mode) { return mode && strpbrk(mode, "wa+") != NULL; }

static mode_t open_mode(int flags, va_list args) {
  /* The mode argument is passed only with O_CREAT or O_TMPFILE, and it is read as int, its type
     after default promotion; otherwise 0 is handed on. */
  return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? (mode_t)va_arg(args, int) : 0;
}

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = open_mode(flags, args);
  va_end(args);
  /* The check runs before the real call, so a refused open never happens. */
  check("open", AT_FDCWD, path, open_writes(flags));
  REAL(open);
  return real_open(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = open_mode(flags, args);
  va_end(args);
  check("open64", AT_FDCWD, path, open_writes(flags));
  REAL(open64);
  return real_open64(path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = open_mode(flags, args);
  va_end(args);
  check("openat", dirfd, path, open_writes(flags));
  REAL(openat);
  return real_openat(dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = open_mode(flags, args);
  va_end(args);
  check("openat64", dirfd, path, open_writes(flags));
  REAL(openat64);
  return real_openat64(dirfd, path, flags, mode);
}

int creat(const char* path, mode_t mode) {
  check("creat", AT_FDCWD, path, 1);
  REAL(creat);
  return real_creat(path, mode);
}

int creat64(const char* path, mode_t mode) {
  check("creat64", AT_FDCWD, path, 1);
  REAL(creat64);
  return real_creat64(path, mode);
}

FILE* fopen(const char* path, const char* mode) {
  check("fopen", AT_FDCWD, path, mode_writes(mode));
  REAL(fopen);
  return real_fopen(path, mode);
}

FILE* fopen64(const char* path, const char* mode) {
  check("fopen64", AT_FDCWD, path, mode_writes(mode));
  REAL(fopen64);
  return real_fopen64(path, mode);
}

FILE* freopen(const char* path, const char* mode, FILE* stream) {
  check("freopen", AT_FDCWD, path, mode_writes(mode));
  REAL(freopen);
  return real_freopen(path, mode, stream);
}

FILE* freopen64(const char* path, const char* mode, FILE* stream) {
  check("freopen64", AT_FDCWD, path, mode_writes(mode));
  REAL(freopen64);
  return real_freopen64(path, mode, stream);
}

int remove(const char* path) {
  check("remove", AT_FDCWD, path, 1);
  REAL(remove);
  return real_remove(path);
}

int unlink(const char* path) {
  check("unlink", AT_FDCWD, path, 1);
  REAL(unlink);
  return real_unlink(path);
}

int unlinkat(int dirfd, const char* path, int flags) {
  check("unlinkat", dirfd, path, 1);
  REAL(unlinkat);
  return real_unlinkat(dirfd, path, flags);
}

int rmdir(const char* path) {
  check("rmdir", AT_FDCWD, path, 1);
  REAL(rmdir);
  return real_rmdir(path);
}

int rename(const char* from, const char* to) {
  /* Both ends count as writes, so moving a file out of the folder and moving one in from outside
     are refused alike. */
  check("rename", AT_FDCWD, from, 1);
  check("rename", AT_FDCWD, to, 1);
  REAL(rename);
  return real_rename(from, to);
}

int renameat(int fromfd, const char* from, int tofd, const char* to) {
  check("renameat", fromfd, from, 1);
  check("renameat", tofd, to, 1);
  REAL(renameat);
  return real_renameat(fromfd, from, tofd, to);
}

int renameat2(int fromfd, const char* from, int tofd, const char* to, unsigned int flags) {
  check("renameat2", fromfd, from, 1);
  check("renameat2", tofd, to, 1);
  REAL(renameat2);
  return real_renameat2(fromfd, from, tofd, to, flags);
}

int mkdir(const char* path, mode_t mode) {
  check("mkdir", AT_FDCWD, path, 1);
  REAL(mkdir);
  return real_mkdir(path, mode);
}

int mkdirat(int dirfd, const char* path, mode_t mode) {
  check("mkdirat", dirfd, path, 1);
  REAL(mkdirat);
  return real_mkdirat(dirfd, path, mode);
}

int truncate(const char* path, off_t length) {
  check("truncate", AT_FDCWD, path, 1);
  REAL(truncate);
  return real_truncate(path, length);
}

int truncate64(const char* path, off64_t length) {
  check("truncate64", AT_FDCWD, path, 1);
  REAL(truncate64);
  return real_truncate64(path, length);
}

int link(const char* from, const char* to) {
  /* Both names are checked, so a hard link can neither be made outside nor give the folder a name
     for a file from outside. */
  check("link", AT_FDCWD, from, 1);
  check("link", AT_FDCWD, to, 1);
  REAL(link);
  return real_link(from, to);
}

int linkat(int fromfd, const char* from, int tofd, const char* to, int flags) {
  check("linkat", fromfd, from, 1);
  check("linkat", tofd, to, 1);
  REAL(linkat);
  return real_linkat(fromfd, from, tofd, to, flags);
}

/* A link inside the folder could point anywhere, so none may be made. */
static void refuse(const char* call, const char* path) {
  /* Any symbolic link made while armed aborts, whatever the mode and wherever it points, since
     normal_path cannot see through one. */
  if (!armed) return;
  armed = 0;
  fprintf(stderr, "\n==FILE GUARD== %s(\"%s\") makes a symbolic link\n", call, path);
  abort();
}

int symlink(const char* target, const char* path) {
  /* refuse does not return while armed, so the real call runs only with the guard off. */
  refuse("symlink", path);
  REAL(symlink);
  return real_symlink(target, path);
}

int symlinkat(const char* target, int dirfd, const char* path) {
  refuse("symlinkat", path);
  REAL(symlinkat);
  return real_symlinkat(target, dirfd, path);
}
