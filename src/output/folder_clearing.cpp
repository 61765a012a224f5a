#include "output/folder_clearing.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "output/folder_reader.h"
#include "output/lock_file.h"

namespace mivora {

bool remove_files_in(int folder) noexcept {
  alignas(8) char buffer[FolderReader::BUFFER_BYTES];
  // Entries removed while the folder is read may hide others from that reading: it is read
  // again as long as a reading removes something.
  for (;;) {
    FolderReader reader(folder, buffer);
    bool removed = false;
    bool all = true;
    FolderReader::Entry entry;
    while (reader.next(entry)) {
      if (std::strcmp(entry.name, OUTPUT_LOCK_FILE_NAME) == 0) continue;
      if (::unlinkat(folder, entry.name, 0) == 0) {
        removed = true;
      } else if (errno != EISDIR && errno != ENOENT) {
        all = false;
      }
    }
    if (reader.failed()) return false;
    if (!removed) return all;
  }
}

}  // namespace mivora
