// The temporary files being written at this moment, kept in a fixed table
// that a signal handler may walk: on SIGINT or SIGTERM the files in flight
// are removed, so that an interrupted save leaves no NAME.bmp.tmpNNNN.
#pragma once

namespace vexil {

// Notes a temporary file about to be created; returns its slot, or -1 when
// the table is full or the path too long (the save goes ahead unwatched).
int RegisterTemporaryFile(const char* path);
// The file is gone or has its final name.
void UnregisterTemporaryFile(int slot);

// Removes every registered file. Async-signal-safe: it only reads the table
// and calls unlink.
void RemoveTemporaryFilesInFlight();

// Installs handlers for SIGINT and SIGTERM that remove the files in flight
// and then end the process by the same signal, as it would have ended.
void InstallTemporaryFileCleanup();

}  // namespace vexil
