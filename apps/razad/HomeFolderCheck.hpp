#pragma once
// Whether the application can keep anything: its home folder
// (FileManager::home(): for the launcher $RAZAD_HOME, else a home of the
// run's own) and the folders it keeps its settings stores, cache, caches and
// day's log in must be folders it can write. Without them a sign-in could not
// store its credentials (it would end with "Something went wrong. Please try
// again"), and nothing a person does would be kept. The same holds for the
// system's temporary folder, where the simulated cloud makes its folder, and
// a run without $RAZAD_HOME makes its own home and keeps its day's log (a
// crawl, each road's home and its log).
#include <ostream>

namespace razad {

// Makes the home folder and its folders Library, NWCache, Caches and
// Documents/Log when missing, and in each, one after the other, writes an
// empty file atomically and removes it. At the first that cannot be made or
// written, says so on `err` with the home, that folder (when it is not the
// home itself) and the reason, and answers false: the launcher then stops
// with exit status 1.
bool checkHomeFolderWritable(std::ostream& err);

// Makes an empty file of a name of its own in the temporary folder (the first
// of $TMPDIR, $TMP, $TEMP and $TEMPDIR that is set, else /tmp) and removes
// it; the folder it does not make. When the folder is missing, cannot be
// looked at, is not a folder or takes no file, says so on `err` with the
// folder and the reason, and answers false: the launcher then stops with exit
// status 1.
bool checkTemporaryFolderWritable(std::ostream& err);

}  // namespace razad
