/* The floor under any reader of the series files: each file named on the command
   line read whole in 64 KiB blocks and its CR bytes counted with memchr, the least
   work that still looks at every byte. load_against_awk.py times qtboard against it.

     cc -O2 -o read_floor bench/read_floor.c && (cd DIR && ./read_floor SP.ASC TS.ASC ...) */

#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static char block[64 * 1024];

int main(int argc, char **argv) {
  unsigned long long carriage_returns = 0;
  for (int file = 1; file < argc; ++file) {
    const int fd = open(argv[file], O_RDONLY);
    if (fd < 0) {
      perror(argv[file]);
      return 1;
    }
    ssize_t count;
    while ((count = read(fd, block, sizeof block)) > 0) {
      const char *at = block;
      const char *const end = block + count;
      while ((at = memchr(at, '\r', (size_t)(end - at))) != NULL) {
        ++carriage_returns;
        ++at;
      }
    }
    close(fd);
    if (count < 0) {
      perror(argv[file]);
      return 1;
    }
  }
  printf("%llu\n", carriage_returns);
  return 0;
}
