// The temporary files being written beside their targets, kept in a table a signal handler
// may read, so a program ended by SIGTERM removes them instead of leaving them behind.
#pragma once

#include <string>

namespace kestrin {

// Records a temporary file in the making; the slot to give back, or -1 when the table is
// full or the path too long (the file is then only removed by its owner, as before).
int track_temporary_file(const std::string& path);
// The file was renamed into place or removed: it is no longer the handler's to remove.
void untrack_temporary_file(int slot);
// Removes every recorded file. Safe inside a signal handler.
void remove_temporary_files() noexcept;
// From now on SIGTERM removes the recorded files and then ends the program as the signal
// would have without a handler.
void remove_temporary_files_on_termination();

}  // namespace kestrin
