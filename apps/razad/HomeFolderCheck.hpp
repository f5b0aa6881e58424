#pragma once
// Whether the application can keep anything: its home folder (the platform's
// home, $RAZAD_HOME or the run's own) and the folders it keeps its stores in
// must be folders it can write. Without them every sign-in would end as if the
// password were wrong, and nothing a person does would be kept. The same
// holds for the system's temporary folder, where a run makes its own home and
// the simulated cloud's folder.
#include <ostream>

namespace razad {

// Makes the home's folders and writes and removes a small file in each. When
// one cannot be written, says so on `err` with the folder and the reason, and
// answers false: the launcher then stops.
bool checkHomeFolderWritable(std::ostream& err);

// Writes and removes a small file in the temporary folder ($TMPDIR, else
// /tmp), which it does not make. When that cannot be done, says so on `err`
// with the folder and the reason, and answers false.
bool checkTemporaryFolderWritable(std::ostream& err);

}  // namespace razad
