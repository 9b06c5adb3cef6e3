#pragma once
// The sub-commands of vxarchive.  Each returns the process exit code:
// 0 done, 1 failed (a message went to stderr).

#include <ostream>
#include <string>
#include <vector>

#include "archive_writer.h"

namespace vantorix::tools {

int CreateCommand(const std::string& output, const std::vector<std::string>& files,
                  const ArchiveWriteOptions& options);
int ListCommand(const std::string& archive, std::ostream& out);
int ExtractCommand(const std::string& archive, const std::string& folder);
int VerifyCommand(const std::string& archive, std::ostream& out);

}  // namespace vantorix::tools
