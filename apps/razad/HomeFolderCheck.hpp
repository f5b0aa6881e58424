#pragma once
// Whether the application can keep anything: its home folder (the platform's
// home, $RAZAD_HOME or the run's own) and the folders it keeps its stores in
// must be folders it can write. Without them every sign-in would end as if the
// password were wrong, and nothing a person does would be kept.
#include <ostream>

namespace razad {

// Makes the home's folders and writes and removes a small file in each. When
// one cannot be written, says so on `err` with the folder and the reason, and
// answers false: the launcher then stops.
bool checkHomeFolderWritable(std::ostream& err);

}  // namespace razad
