#include "common/platform/files/temporary_files.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

// A console program has at most a save and an output in progress at once;
// a batch run has one output in progress for each play it runs at a time.
constexpr int RegisterPlaces = 256;

// A place is free, being filled, or holds a name. Lock-free atomics, so that
// threads claim places without a lock and a signal handler may read them.
enum PlaceState : int { Free, Filling, Holding };
struct RegisteredFile {
  char name[PATH_MAX + 16];
  std::atomic<int> state;
};
RegisteredFile registered[RegisterPlaces];
static_assert(std::atomic<int>::is_always_lock_free);

RegisteredFile* ClaimFreePlace() {
  for (RegisteredFile& file : registered) {
    int expected = Free;
    if (file.state.compare_exchange_strong(expected, Filling)) return &file;
  }
  return nullptr;
}

}  // namespace

int CreateTemporaryFile(std::string_view pattern, std::string& path) {
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &previous);
  RegisteredFile* place = ClaimFreePlace();
  int fd = -1;
  int error = place ? ENAMETOOLONG : EMFILE;
  if (place && pattern.size() < sizeof place->name) {
    std::memcpy(place->name, pattern.data(), pattern.size());
    place->name[pattern.size()] = '\0';
    fd = mkostemp(place->name, O_CLOEXEC);
    error = errno;
    if (fd >= 0) path = place->name;
  }
  if (place) place->state = fd >= 0 ? Holding : Free;
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  errno = error;
  return fd;
}

void ForgetTemporaryFile(std::string_view path) {
  for (RegisteredFile& file : registered)
    if (file.state == Holding && path == file.name) {
      file.state = Free;
      return;
    }
}

void RemoveTemporaryFiles() noexcept {
  for (RegisteredFile& file : registered)
    if (file.state == Holding) unlink(file.name);
}
