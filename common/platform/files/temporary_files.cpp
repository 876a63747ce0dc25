#include "common/platform/files/temporary_files.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// A few places are enough: a program has at most a save and an output in progress at once.
constexpr int RegisterPlaces = 4;

struct RegisteredFile {
  char name[PATH_MAX + 16];
  volatile sig_atomic_t used;
};
RegisteredFile registered[RegisterPlaces];

RegisteredFile* FreePlace() {
  for (RegisteredFile& file : registered)
    if (!file.used) return &file;
  return nullptr;
}

}  // namespace

int CreateTemporaryFile(std::string_view pattern, std::string& path) {
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &previous);
  RegisteredFile* place = FreePlace();
  int fd = -1;
  int error = place ? ENAMETOOLONG : EMFILE;
  if (place && pattern.size() < sizeof place->name) {
    std::memcpy(place->name, pattern.data(), pattern.size());
    place->name[pattern.size()] = '\0';
    fd = mkostemp(place->name, O_CLOEXEC);
    error = errno;
    place->used = fd >= 0;
    if (fd >= 0) path = place->name;
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  errno = error;
  return fd;
}

void ForgetTemporaryFile(std::string_view path) {
  for (RegisteredFile& file : registered)
    if (file.used && path == file.name) file.used = 0;
}

void RemoveTemporaryFiles() noexcept {
  for (RegisteredFile& file : registered)
    if (file.used) unlink(file.name);
}
