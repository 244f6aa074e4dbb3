/* For the tests, preloaded with LD_PRELOAD: flock answers as on a file system without
   locks (a network folder without a lock service, some FUSE folders). Every call fails,
   with ENOLCK, or with EINVAL when HZ_FLOCK_ERRNO is "EINVAL". */
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>

int flock(int fd, int operation) {
  (void)fd;
  (void)operation;
  const char* which = getenv("HZ_FLOCK_ERRNO");
  errno = which != NULL && strcmp(which, "EINVAL") == 0 ? EINVAL : ENOLCK;
  return -1;
}
